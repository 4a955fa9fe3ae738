# Makes one manual page: the scdoc source into roff, and the roff gzipped as
# Debian installs manual pages (best compression, no name or time inside).
#
#   cmake -DSCDOC=<scdoc> -DGZIP=<gzip> -DSOURCE=<page.1.scd> -DROFF=<page.1> -P make_man_page.cmake

cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${ROFF} ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${ROFF})
  message(FATAL_ERROR "scdoc refused ${SOURCE}: ${error}")
endif()
execute_process(COMMAND ${GZIP} -9 -n -c INPUT_FILE ${ROFF} OUTPUT_FILE ${ROFF}.gz RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${ROFF}")
endif()
