/*
 * Builds a program in a temporary folder: writes a generated unit to STOCK.Pas, compiles it, then
 * compiles stock_main.pas beside it. A step that fails puts its reason in error and leaves
 * program_ empty; success leaves error untouched, so the caller must pass it in empty.
 */
#include "bench/terminal/stock_program.h"

#include "generator/testing/stock_example.h"
#include "generator/unit_source.h"
#include "platform/testing/pascal_programs.h"
#include "platform/testing/test_files.h"

namespace bench {

StockProgram::StockProgram(std::string& error) {
  if (std::string why = pc::testing::why_no_pascal(); !why.empty()) {
    error = why;
    return;
  }
  generator::GeneratorNames names = generator::testing::StockNames("O");
  names.RecordAnswer = "Y";
  pc::testing::write_file(
      dir_.file("STOCK.Pas"),
      generator::GenerateUnit(generator::testing::StockTable(), names, generator::testing::BlankScreen()));
  std::string log;
  if (!pc::testing::compile_pascal_unit(dir_.path(), "STOCK.Pas", log)) {
    error = log;
    return;
  }
  program_ = pc::testing::compile_pascal(
      dir_.path(), pc::testing::copy_source_file("e2e/programs", dir_.path(), "stock_main.pas"), log);
  // This step signals failure by an empty path, where the unit's compile returns false.
  if (program_.empty()) error = log;
}

std::vector<std::string> StockProgram::environment() const {
  std::vector<std::string> env;
  for (const auto& [name, value] : pc::testing::pascal_program_environment())
    env.push_back(name + "=" + value);
  return env;
}

}  // namespace bench
