# The Debian package of the whole suite, made by `cpack -G DEB` in a build
# folder: the programs, the modules, libtessella_pc and the Pascal units, the
# manual pages, the desktop entry and icon, and the package's copyright and
# changelog in their Debian places. Its dependencies come from the shared
# libraries the files link (dpkg-shlibdeps); the version is the project's.
if(EMSCRIPTEN)
  return()
endif()

set(PC_PACKAGE_MAINTAINER "The tessella maintainers <maintainers@tessella.example.org>"
    CACHE STRING "The maintainer the Debian package names")
set(PC_DEB_RELEASE 1)
set(PC_DEB_VERSION ${PROJECT_VERSION}-${PC_DEB_RELEASE})
set(PC_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tessella)

# The package's own files. The changelog's newest entry is this version.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
               @ONLY)
find_program(PC_GZIP gzip)
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${PC_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog_gz} DESTINATION ${PC_PACKAGE_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tessella)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC text-mode screen designer and suite on a virtual PC")
set(CPACK_PACKAGE_DESCRIPTION
    "Ten PC text-mode programs on a virtual PC of their own: the programs poke
video memory, read scan codes and call BIOS and DOS services, and the
platform makes those things real on a modern machine. They run in a
terminal, in a window of their own, or headless from a key script.

tessella designs 80x25 text screens and generates Pascal data-entry units
over its screen library, which the package installs for Free Pascal.
assayfit fits assay standard curves; sortdir lists a directory sorted by
extension; six demonstrations show keyboard interrupt handlers, an
exclusive-or blit, a retrace-timed screen fill and a program of two
separately built modules.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PC_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The console fonts are read when a picture, a window or the graphics' text is drawn.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-setup-linux")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fpc")
# libtessella_pc is in the library folder: the package says so (shlibs) and
# has ldconfig run (its trigger; CPack's own scripts call it too).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
