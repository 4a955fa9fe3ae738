#include "bench/terminal/stock_program.h"

#include "generator/unit_source.h"
#include "platform/testing/pascal_programs.h"
#include "platform/testing/test_files.h"

namespace bench {

namespace {

generator::FieldDef field(std::string_view letter, int x, int y, int len, int dec, std::string_view var,
                          std::string_view text_var, std::string_view picture, std::string_view prompt1,
                          std::string_view prompt2) {
  generator::FieldDef f;
  f.X = static_cast<int16_t>(x);
  f.Y = static_cast<int16_t>(y);
  f.Len = static_cast<int16_t>(len);
  f.Dec = static_cast<int16_t>(dec);
  f.TypeLetter = letter;
  f.VarName = var;
  f.TextVar = text_var;
  f.Picture = picture;
  f.Prompt1 = prompt1;
  f.Prompt2 = prompt2;
  return f;
}

}  // namespace

StockProgram::StockProgram(std::string& error) {
  if (std::string why = pc::testing::why_no_pascal(); !why.empty()) {
    error = why;
    return;
  }
  generator::FieldTable table;
  table[1] = field("R", 30, 5, 6, 2, "Price", "Tx_Price", "999.99", "Unit price", "in dollars");
  table[2] = field("G", 30, 7, 20, 0, "Item", "Tx_Item", "", "", "");
  generator::GeneratorNames names;
  names.UnitName = "STOCK";
  names.EntryProcName = "AddItem";
  names.EditProcName = "ChangeItem";
  names.DisplayProcName = "ShowItem";
  names.ScreenType = "O";
  names.RecordAnswer = "Y";
  generator::ScreenImage blank{};
  for (size_t i = 0; i < blank.size(); i += 2) {
    blank[i] = ' ';
    blank[i + 1] = 7;
  }
  pc::testing::write_file(dir_.file("STOCK.Pas"), generator::GenerateUnit(table, names, blank));
  std::string log;
  if (!pc::testing::compile_pascal_unit(dir_.path(), "STOCK.Pas", log)) {
    error = log;
    return;
  }
  program_ = pc::testing::compile_pascal(
      dir_.path(), pc::testing::copy_source_file("e2e/programs", dir_.path(), "stock_main.pas"), log);
  if (program_.empty()) error = log;
}

std::vector<std::string> StockProgram::environment() const {
  std::vector<std::string> env;
  for (const auto& [name, value] : pc::testing::pascal_program_environment())
    env.push_back(name + "=" + value);
  return env;
}

}  // namespace bench
