// Units written by the generator, compiled with fpc together with the Tessella
// and Crt units, and run headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "generator/testing/stock_example.h"
#include "generator/unit_source.h"
#include "platform/testing/pascal_programs.h"
#include "platform/testing/table_case.h"

namespace {

using generator::testing::BlankScreen;
using generator::testing::StockNames;
using generator::testing::StockTable;
using pc::testing::compile_pascal;
using pc::testing::compile_pascal_unit;
using pc::testing::copy_source_file;
using pc::testing::read_file;
using pc::testing::run_headless;
using pc::testing::run_pascal_headless;
using pc::testing::TempDir;
using pc::testing::write_file;

TEST(GeneratedUnits, TheStockExampleEntersPriceAndItem) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  generator::GeneratorNames names = StockNames("O");
  names.RecordAnswer = "Y";
  const std::string unit = generator::GenerateUnit(StockTable(), names, BlankScreen());
  write_file(dir.file("STOCK.Pas"), unit);
  std::string log;
  ASSERT_TRUE(compile_pascal_unit(dir.path(), "STOCK.Pas", log)) << log << "\n" << unit;
  std::string exe =
      compile_pascal(dir.path(), copy_source_file("e2e/programs", dir.path(), "stock_main.pas"), log);
  ASSERT_FALSE(exe.empty()) << log << "\n" << unit;

  auto run = run_pascal_headless(exe, dir.path(), "12.50<Enter>Widget<F10>");
  ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(read_file(dir.file("values.txt")), "Price=12.50\nItem=Widget\n");
  ASSERT_EQ(run.screen.bytes.size(), 4000u);
  EXPECT_EQ(run.text(1, 21, 24), "Unit price in dollars");
  // ShowItem: the price in the console's colour, the item in green to its width.
  EXPECT_EQ(run.text(30, 35, 5), " 12.50");
  EXPECT_EQ(run.attr(31, 5), 7);
  EXPECT_EQ(run.text(30, 49, 7), "Widget              ");
  EXPECT_EQ(run.attr(30, 7), 2);
  EXPECT_EQ(run.attr(49, 7), 2);
}

// A screen without fields: the unit compiles and its procedures, with nothing
// to edit, return at once without waiting for a key.
TEST(GeneratedUnits, AUnitWithoutFieldsEndsEachProcedureAtOnce) {
  PC_SKIP_WITHOUT_PASCAL();
  TempDir dir;
  generator::GeneratorNames names = StockNames("");
  names.UnitName = "EMPTY";
  const std::string unit = generator::GenerateUnit(generator::FieldTable{}, names, BlankScreen());
  write_file(dir.file("EMPTY.Pas"), unit);
  std::string log;
  ASSERT_TRUE(compile_pascal_unit(dir.path(), "EMPTY.Pas", log)) << log << "\n" << unit;
  std::string exe =
      compile_pascal(dir.path(), copy_source_file("e2e/programs", dir.path(), "empty_main.pas"), log);
  ASSERT_FALSE(exe.empty()) << log;
  auto run = run_pascal_headless(exe, dir.path(), "");
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(run.text(1, 4, 1), "done");
}

// The order form, designed in the real tessella: labels typed on the work
// screen, one field of every type letter defined through the field form, the
// screen saved as ORDER, and three units generated from it with the record
// definition, for the screen types O, W and T.
struct FormField {
  const char* letter;
  int y, len, dec;
  const char* var;
  const char* picture;
  const char* prompt1;
  const char* prompt2;
};
const FormField kOrderFields[] = {
    {"R", 4, 8, 2, "Amount", "99999.99", "Amount", "in dollars"},
    {"B", 5, 3, 0, "Qty", "", "", ""},
    {"W", 6, 5, 0, "Units", "", "", ""},
    {"S", 7, 4, 0, "Delta", "", "", ""},
    {"L", 8, 9, 0, "Serial", "", "", ""},
    {"I", 9, 6, 0, "Count", "", "", ""},
    {"E", 10, 15, 0, "Note", "", "Note", ""},
    {"G", 12, 10, 0, "Script", "", "", ""},
    {"D", 14, 8, 0, "Due", "", "Due date", ""},
    {"T", 15, 5, 0, "AtTime", "", "", ""},
    {"O", 16, 1, 0, "Paid", "", "Paid", "(Y/N)"},
};
const std::pair<int, const char*> kOrderLabels[] = {
    {2, "ORDER FORM"}, {4, "Amount:"}, {5, "Qty:"},     {6, "Units:"}, {7, "Delta:"}, {8, "Serial:"},
    {9, "Count:"},     {10, "Note:"},  {12, "Script:"}, {14, "Due:"},  {15, "At:"},   {16, "Paid:"},
};

std::string design_order_form() {
  std::string keys = "<Esc>";
  // Home puts the cursor at column 1 of row 2.
  for (const auto& [row, label] : kOrderLabels) {
    keys += "<Home>";
    for (int r = 2; r < row; ++r) keys += "<Down>";
    keys += std::string("  ") + label;
  }
  keys += "<Alt-F1>ORDER<Enter>";
  for (const FormField& f : kOrderFields) {
    keys += "<Alt-F><Ctrl-Y>20<Enter><Ctrl-Y>" + std::to_string(f.y) + "<Enter><Ctrl-Y>" +
            std::to_string(f.len) + "<Enter><Ctrl-Y>" + std::to_string(f.dec) + "<Enter>" + f.letter +
            "<Enter>" + f.var + "<Enter>" + f.picture + "<Enter>Y<Enter>" + f.prompt1 + "<Enter>" +
            f.prompt2 + "<F10><Esc>";
  }
  keys += "<Alt-G>ORDERO<Enter>EnterOrder<Enter>EditOrder<Enter>ShowOrder<Enter>O<Enter>Y<F10>";
  keys += "<Alt-G><Ctrl-Y>ORDERW<Enter><Enter><Enter><Enter>W<Enter>Y<F10>";
  keys += "<Alt-G><Ctrl-Y>ORDERT<Enter><Enter><Enter><Enter>T<Enter>Y<F10>";
  return keys + "<Alt-F10>";
}

// One value for every field, typed in field order. The date is first left
// invalid, with F10 and then with Esc: both times the error report comes and the
// edit resumes, so the form cannot be left until the date is valid.
const char* const kEntryKeys =
    "1234.5<Enter>12<Enter>65000<Enter>-5<Enter>123456789<Enter>-300<Enter>Hello there<Enter>"
    "<#161><#217><#225><Enter>"
    "3104<F10><Snap:bad_date.bin><Esc><Esc><Snap:bad_date_esc.bin><Esc>290288<Enter>"
    "2359<Enter>Y<Snap:entry.bin><F10>";
// The editing procedure starts from the values: the amount kept, the quantity
// replaced, F10 on the third field.
const char* const kEditKeys = "<Enter><Ctrl-Y>99<Enter><F10>";

std::string values_after(const std::string& step, const std::string& qty) {
  return step + " Amount=1234.50 Qty=" + qty + " Units=65000 Delta=-5 Serial=123456789 Count=-300\n" + step +
         " Note=Hello there Script=\xA1\xEF Due=29/02/88 AtTime=23:59 Paid=Y\n";
}

std::vector<uint8_t> snap(const TempDir& dir, const std::string& name) {
  std::string bytes = read_file(dir.file(name));
  return {bytes.begin(), bytes.end()};
}

std::string row_text(const std::vector<uint8_t>& screen, int x1, int x2, int y) {
  std::string s;
  for (int x = x1; x <= x2; ++x)
    s += static_cast<char>(screen.at(static_cast<size_t>((y - 1) * 160 + (x - 1) * 2)));
  return s;
}

TEST(GeneratedUnits, UnitsDesignedInTessellaEnterEditAndShowEveryFieldType) {
  PC_SKIP_WITHOUT_PASCAL();
  const std::string tessella = pc::testing::program_path("tessella");
  if (!std::filesystem::exists(tessella)) GTEST_SKIP() << "tessella is not built in this tree";
  TempDir dir;
  auto design = run_headless(tessella, dir.path(), design_order_form());
  ASSERT_EQ(design.result.exit_status, 0) << design.result.err;
  // The text copy of screen type T, with row 1 cleared.
  std::string asc = read_file(dir.file("ORDER.ASC"));
  ASSERT_EQ(asc.substr(0, 16), "\r\n  ORDER FORM\r\n");

  struct Case {
    const char* unit;
    const char* screen;  // what ShowScreen adds after ClrScr
    bool shows_labels;
  };
  const Case cases[] = {
      {"ORDERO", "", false},
      {"ORDERW", "Scn_ShowOrder;", true},
      {"ORDERT", "ShowTxt('ORDER.ASC', 7);", true},
  };
  std::string main_template = read_file(std::string(PC_SOURCE_DIR) + "/e2e/programs/chain_main.pas.in");
  for (const Case& c : cases) {
    PC_CASE(c.unit, c.screen);
    std::string log;
    ASSERT_TRUE(compile_pascal_unit(dir.path(), std::string(c.unit) + ".Pas", log))
        << log << read_file(dir.file(std::string(c.unit) + ".Pas"));
    std::string source = main_template;
    source.replace(source.find("@UNIT@;"), 6, c.unit);
    source.replace(source.find("  @SCREEN@"), 10, std::string("  ") + c.screen);
    write_file(dir.file("chain_main.pas"), source);
    std::string exe = compile_pascal(dir.path(), "chain_main.pas", log);
    ASSERT_FALSE(exe.empty()) << log;

    auto run = run_pascal_headless(exe, dir.path(), std::string(kEntryKeys) + kEditKeys);
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    EXPECT_EQ(read_file(dir.file("values.txt")),
              values_after("entered", "12") + values_after("edited", "99"));

    for (const char* name : {"bad_date.bin", "bad_date_esc.bin"}) {
      PC_CASE(name);
      std::vector<uint8_t> bad = snap(dir, name);
      ASSERT_EQ(bad.size(), 4000u);
      EXPECT_EQ(row_text(bad, 1, 6, 25), "ERROR:");
      EXPECT_EQ(row_text(bad, 8, 19, 25), "Invalid date");
      EXPECT_EQ(row_text(bad, 20, 27, 14), "31/04/  ");
    }
    // While entering: numbers right-aligned once left, the tone mark merged into
    // the vowel in the row above its letter, the last field's prompt on row 24.
    std::vector<uint8_t> entry = snap(dir, "entry.bin");
    ASSERT_EQ(entry.size(), 4000u);
    EXPECT_EQ(row_text(entry, 20, 27, 4), "  1234.5");
    EXPECT_EQ(row_text(entry, 20, 28, 8), "123456789");
    EXPECT_EQ(row_text(entry, 20, 25, 9), "  -300");
    EXPECT_EQ(row_text(entry, 20, 20, 11), "\xEF");
    EXPECT_EQ(row_text(entry, 20, 21, 12), "\xA1 ");
    EXPECT_EQ(row_text(entry, 20, 27, 14), "29/02/88");
    EXPECT_EQ(row_text(entry, 20, 24, 15), "23:59");
    EXPECT_EQ(row_text(entry, 1, 10, 24), "Paid (Y/N)");

    // The display procedure over the screen each type gives.
    ASSERT_EQ(run.screen.bytes.size(), 4000u);
    EXPECT_EQ(run.text(1, 9, 4), c.shows_labels ? "  Amount:" : "         ");
    EXPECT_EQ(run.text(1, 12, 2), c.shows_labels ? "  ORDER FORM" : "            ");
    EXPECT_EQ(run.text(20, 27, 4), " 1234.50");
    EXPECT_EQ(run.text(20, 22, 5), " 99");
    EXPECT_EQ(run.text(20, 34, 10), "Hello there    ");
    EXPECT_EQ(run.attr(20, 10), 2);
    EXPECT_EQ(run.text(20, 27, 14), "29/02/88");
    EXPECT_EQ(run.text(20, 20, 16), "Y");
  }
}

}  // namespace
