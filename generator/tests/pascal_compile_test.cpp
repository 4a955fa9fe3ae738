// Generated units compiled with Free Pascal against the suite's Tessella and Crt
// units, when the compiler is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "generator/tests/generator_fixture.h"
#include "generator/tests/test_fields.h"
#include "generator/unit_source.h"
#include "platform/testing/pascal_programs.h"
#include "platform/testing/table_case.h"

namespace generator {
namespace {

namespace fs = std::filesystem;
using testing::BlankScreen;
using testing::MakeField;
using testing::PutText;
using testing::StockNames;
using testing::TempCurrentDir;

// The reason text is empty when nothing stands in the way of compiling. The tests ask this first
// and skip, since a missing compiler is no failure.
bool HaveCompiler() { return pc::testing::why_no_pascal().empty(); }

// Compiles `source` as `file` in the working directory; the compiler's output
// comes back in `log`.
bool Compiles(const std::string& file, const std::string& source, std::string& log) {
  // The source goes to the current directory, so a caller needs its TempCurrentDir in place before
  // this call.
  testing::write_file(file, source);
  bool compiled = pc::testing::compile_pascal_unit(fs::current_path().string(), file, log);
  // A good result alone is not enough: the log must also show that the compiler went through the
  // source.
  return compiled && log.find("lines compiled") != std::string::npos;
}

TEST(PascalCompile, UnitWithRecordDefinitionCompilesOnItsOwn) {
  if (!HaveCompiler()) GTEST_SKIP() << "fpc or the Tessella units are not built";
  TempCurrentDir dir;
  FieldTable t;
  // One field per known letter, in slots 1 to 11 and on rows 2 to 12. The prompt It's puts a quote
  // into each field's generated literal.
  const char* letters = "RBWSLIEGDTO";
  for (int i = 0; letters[i] != 0; ++i) {
    const std::string var = std::string("V") + letters[i];
    t[i + 1] = MakeField(std::string(1, letters[i]), 2, i + 2, 8, 2, var, "Tx_" + var, "", "It's", "");
  }
  // Lower-case letters and dotted names come in here: three fields share the prefix Order, and the
  // yes to the record question makes the unit declare what it uses.
  t[12] = MakeField("r", 40, 2, 9, 3, "Order.Total", "Tx_OrderTotal", "9999.999");
  t[13] = MakeField("g", 40, 3, 12, 0, "Order.Buyer", "Tx_OrderBuyer", "", "Buyer's", "name");
  t[14] = MakeField("w", 40, 4, 4, 0, "Order.Qty", "Tx_OrderQty");
  ScreenImage screen = BlankScreen();
  PutText(screen, 3, 2, "Customer's \xDA\xC4\xBF order");
  GeneratorNames names = StockNames("W");
  names.UnitName = "ORDERS";
  names.RecordAnswer = "Y";
  std::string log;
  EXPECT_TRUE(Compiles("ORDERS.Pas", GenerateUnit(t, names, screen), log)) << log;
}

TEST(PascalCompile, StockExampleCompilesWithItsVariablesDeclared) {
  if (!HaveCompiler()) GTEST_SKIP() << "fpc or the Tessella units are not built";
  TempCurrentDir dir;
  FieldTable t = testing::StockTable();
  GeneratorNames names = StockNames("O");
  names.RecordAnswer = "y";
  std::string log;
  EXPECT_TRUE(Compiles("STOCK.Pas", GenerateUnit(t, names, BlankScreen()), log)) << log;
}

// Tables the form does not let through (damaged or older field files), and
// tables with nothing to edit: every unit still compiles.
TEST(PascalCompile, UnitsOfBadLengthsAndOfNoFieldsCompile) {
  if (!HaveCompiler()) GTEST_SKIP() << "fpc or the Tessella units are not built";
  TempCurrentDir dir;
  FieldTable bad_lengths;
  const char* letters = "RBWSLIEGDTO";
  const int lengths[] = {0, -3, 300, 256, 32767};
  for (int i = 0; letters[i] != 0; ++i) {
    const std::string var = std::string("V") + letters[i];
    bad_lengths[i + 1] = MakeField(std::string(1, letters[i]), 2, i + 2, lengths[i % 5], 2, var, "Tx_" + var);
  }
  FieldTable unknown_letters;
  unknown_letters[1] = MakeField("X", 2, 2, 4, 0, "Odd", "Tx_Odd");
  const struct {
    const char* what;
    FieldTable table;
  } cases[] = {
      {"no fields", FieldTable{}}, {"unknown letters", unknown_letters}, {"bad lengths", bad_lengths}};
  // The cases share one directory and file name, so each source replaces the one before it.
  for (const auto& c : cases) {
    PC_CASE(c.what);
    GeneratorNames names = StockNames("W");
    names.UnitName = "ODD";
    names.RecordAnswer = "Y";
    std::string log;
    EXPECT_TRUE(Compiles("ODD.Pas", GenerateUnit(c.table, names, BlankScreen()), log)) << log;
  }
}

}  // namespace
}  // namespace generator
