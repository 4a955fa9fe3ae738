// Units written by the generator, compiled with fpc together with the Tessella
// and Crt units, and run headless.
#include <gtest/gtest.h>

#include "generator/unit_source.h"
#include "screenlib/pascal/tests/pascal_programs.h"

namespace {

using pascal_test::compile;
using pascal_test::copy_program;
using pascal_test::run_headless;
using pc::testing::read_file;
using pc::testing::TempDir;
using pc::testing::write_file;

// GTEST_SKIP returns from the function it stands in, so this must be expanded in the test body
// itself; in a helper it would leave only the helper.
#define SKIP_WITHOUT_PASCAL()                                                              \
  do {                                                                                     \
    if (std::string why = pascal_test::why_no_pascal(); !why.empty()) GTEST_SKIP() << why; \
  } while (0)

// Takes plain ints so that the table below can use literals, and narrows them to the 16-bit
// members. The picture and both prompts may be left out, as the Item field does.
generator::FieldDef field(std::string_view letter, int x, int y, int len, int dec, std::string_view var,
                          std::string_view text_var, std::string_view picture = {},
                          std::string_view prompt1 = {}, std::string_view prompt2 = {}) {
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

generator::ScreenImage blank_screen() {
  generator::ScreenImage s{};
  // Each cell is a character byte followed by its attribute, hence the step of two; 7 is light
  // grey on black.
  for (size_t i = 0; i < s.size(); i += 2) {
    s[i] = ' ';
    s[i + 1] = 7;
  }
  return s;
}

TEST(GeneratedUnits, TheStockExampleEntersPriceAndItem) {
  SKIP_WITHOUT_PASCAL();
  TempDir dir;
  generator::FieldTable table;
  // The fields are placed from index 1; entry 0 keeps its default value.
  table[1] = field("R", 30, 5, 6, 2, "Price", "Tx_Price", "999.99", "Unit price", "in dollars");
  table[2] = field("G", 30, 7, 20, 0, "Item", "Tx_Item");
  generator::GeneratorNames names;
  names.UnitName = "STOCK";
  names.EntryProcName = "AddItem";
  names.EditProcName = "ChangeItem";
  names.DisplayProcName = "ShowItem";
  names.ScreenType = "O";
  names.RecordAnswer = "Y";
  const std::string unit = generator::GenerateUnit(table, names, blank_screen());
  write_file(dir.file("STOCK.Pas"), unit);
  std::string log;
  // Compiling the unit by itself first makes an error in the generated source fail here, with that
  // source in the message, before the main program is involved.
  ASSERT_TRUE(pascal_test::compile_unit(dir.path(), "STOCK.Pas", log)) << log << "\n" << unit;
  std::string exe = compile(dir.path(), copy_program(dir.path(), "stock_main.pas"), log);
  ASSERT_FALSE(exe.empty()) << log << "\n" << unit;

  // Enter leaves the price for the item, and F10 ends the entry with the item still current.
  auto run = run_headless(exe, dir.path(), "12.50<Enter>Widget<F10>");
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(read_file(dir.file("values.txt")), "Price=12.50\nItem=Widget\n");
  // Must stop the test on failure: the cell readers below use at(), which throws on an empty
  // screen.
  ASSERT_EQ(run.screen.size(), 4000u);
  // The two prompts are joined by one space: 10 + 1 + 10 characters fill columns 1 to 21.
  EXPECT_EQ(run.text(1, 21, 24), "Unit price in dollars");
  // ShowItem: the price in the console's colour, the item in green to its width.
  EXPECT_EQ(run.text(30, 35, 5), " 12.50");
  // Column 31 holds the first digit, since the six-wide price starts with a blank at column 30.
  EXPECT_EQ(run.attr(31, 5), 7);
  EXPECT_EQ(run.text(30, 49, 7), "Widget              ");
  EXPECT_EQ(run.attr(30, 7), 2);
  // The item is 20 wide from column 30, so column 49 is its last cell; the colour must cover the
  // padding too.
  EXPECT_EQ(run.attr(49, 7), 2);
}

}  // namespace
