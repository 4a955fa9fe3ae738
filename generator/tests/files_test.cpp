#include <gtest/gtest.h>

#include <filesystem>

#include "generator/commands.h"
#include "generator/field_file.h"
#include "generator/field_file_io.h"
#include "generator/generator_dialog.h"
#include "generator/tests/generator_fixture.h"
#include "generator/tests/test_fields.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/table_case.h"

namespace generator {
namespace {

namespace fs = std::filesystem;
using testing::GenFixture;
using testing::Golden;
using testing::MakeField;
using testing::read_file;
using testing::RowOf;
using testing::StockNames;
using testing::StockTable;
using testing::write_file;

std::string TableBytes(const FieldTable& t) {
  const auto bytes = EncodeFieldTable(t);
  return std::string(bytes.begin(), bytes.end());
}

TEST(FileNames, FieldFileName) {
  const struct {
    const char* screen;
    const char* field;  // empty when refused
  } cases[] = {{"ORDERS", "ORDERS.Fld"},
               {"ORDERS.Fld", "ORDERS.Fld"},
               {"ORDERS.Scn", "ORDERS.Scn.Fld"},
               {"ABCDEFGHIJ", "ABCDEFGHIJ.Fld"},
               {"ABCDEFGHIJK", ""},
               {"ABCDEFGHIJ.Scn", ""},
               {"X.Scn.Fld", ""},
               {"A.Fld.Scn", ""},
               {"x.fld.Scn", "x.fld.Scn.Fld"}};
  for (const auto& c : cases) {
    PC_CASE(c.screen);
    std::string refusal;
    const auto name = FieldFileName(c.screen, refusal);
    EXPECT_EQ(name.value_or(""), c.field);
    EXPECT_EQ(refusal.empty(), name.has_value());
  }
}

TEST(FileNames, SourceAndTextScreenNames) {
  EXPECT_EQ(SourceFileName("ORDERS"), "ORDERS.Pas");
  EXPECT_EQ(SourceFileName("ORDERS.Pas"), "ORDERS.Pas");
  EXPECT_EQ(SourceFileName("orders.pas"), "orders.pas.Pas");
  EXPECT_EQ(SourceFileName("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQRSTUVWXY.Pas");
  EXPECT_EQ(SourceFileName(std::string(28, 'A')), std::string(28, 'A') + ".P");
  EXPECT_EQ(TextScreenFileName("ORDERS.Scn"), "ORDERS.ASC");
  EXPECT_EQ(TextScreenFileName("A.Scn.Scn"), "A.Scn.ASC");
  EXPECT_EQ(TextScreenFileName("ABCDEFGHIJKLMN"), "ABCDEFGHIJKLMN");
}

TEST(FieldFileIo, SaveAndLoadTheWholeTable) {
  GenFixture f;
  FieldTable table = StockTable();
  table[2].Picture.chars[25] = 'z';  // beyond the length, kept as it lies
  std::string name = "ORDERS";
  bool flag = false;
  std::string unreadable;
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, table, name, flag, unreadable));
  EXPECT_EQ(name, "ORDERS.Fld");
  EXPECT_TRUE(flag);
  EXPECT_EQ(read_file(f.dir / "ORDERS.Fld"), TableBytes(table));

  FieldTable loaded;
  std::string again = "ORDERS";
  bool flag2 = false;
  LoadFieldFile(f.pc, f.lib, loaded, again, flag2, unreadable);
  EXPECT_EQ(TableBytes(loaded), TableBytes(table));
  EXPECT_EQ(again, "ORDERS.Fld");
  EXPECT_TRUE(flag2);
  EXPECT_FALSE(fs::exists(f.dir / "ORDERS.$Fl"));
}

TEST(FieldFileIo, LoadWithoutAFileWritesTheFieldsInMemory) {
  GenFixture f;
  FieldTable table = StockTable();
  std::string name = "NEW";
  bool flag = false;
  std::string unreadable;
  LoadFieldFile(f.pc, f.lib, table, name, flag, unreadable);
  EXPECT_EQ(read_file(f.dir / "NEW.Fld"), TableBytes(StockTable()));
  EXPECT_EQ(TableBytes(table), TableBytes(StockTable()));
  EXPECT_TRUE(flag);
}

TEST(FieldFileIo, ALongerFileIsReadAndAShortOneRefused) {
  GenFixture f;
  const std::string image = TableBytes(StockTable());
  write_file(f.dir / "LONG.Fld", image + "trailing bytes");
  FieldTable table;
  std::string name = "LONG";
  bool flag = false;
  std::string unreadable;
  LoadFieldFile(f.pc, f.lib, table, name, flag, unreadable);
  EXPECT_EQ(TableBytes(table), image);

  write_file(f.dir / "SHORT.Fld", image.substr(0, 1000));
  f.put_text(1, 25, "design row 25");
  f.type("<Snap:short.img><Esc>");
  FieldTable kept = StockTable();
  kept[3] = MakeField("G", 1, 1, 1, 0, "Third");
  const std::string before = TableBytes(kept);
  std::string short_name = "SHORT";
  bool short_flag = false;
  LoadFieldFile(f.pc, f.lib, kept, short_name, short_flag, unreadable);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(TableBytes(kept), before);
  EXPECT_FALSE(short_flag);
  EXPECT_EQ(unreadable, "SHORT.Fld");
  EXPECT_EQ(RowOf(read_file(f.dir / "short.img"), 25, 8, 37), "Cannot read SHORT.Fld: File too short");
  EXPECT_EQ(f.text(1, 25, 13), "design row 25");
}

// A field file that is there but cannot be read is reported and remembered, as
// a short one is; only a missing one is made from the fields in memory.
TEST(FieldFileIo, AFieldFileThatCannotBeOpenedIsNotReplaced) {
  GenFixture f;
  fs::create_directory(f.dir / "ODD.Fld");
  f.type("<Snap:odd.img><Esc>");
  FieldTable table = StockTable();
  std::string name = "ODD";
  bool flag = false;
  std::string unreadable;
  LoadFieldFile(f.pc, f.lib, table, name, flag, unreadable);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(RowOf(read_file(f.dir / "odd.img"), 25, 8, 34), "Cannot read ODD.Fld: Access denied");
  EXPECT_EQ(unreadable, "ODD.Fld");
  EXPECT_FALSE(flag);
  EXPECT_TRUE(fs::is_directory(f.dir / "ODD.Fld"));
}

// The fields in memory replace a field file that could not be read only when
// the user says so; other field files are written without the question.
TEST(FieldFileIo, AnUnreadableFieldFileIsReplacedOnlyWhenTheUserSaysSo) {
  GenFixture f;
  const std::string short_image = TableBytes(StockTable()).substr(0, 1000);
  write_file(f.dir / "OTHER.Fld", short_image);
  const FieldTable table = StockTable();
  std::string name = "OTHER.Fld";
  bool flag = true;
  std::string unreadable = "OTHER.Fld";

  f.put_text(40, 1, "status");
  f.type("<Snap:ask.img>n");
  EXPECT_FALSE(SaveFieldFile(f.pc, f.lib, table, name, flag, unreadable));
  EXPECT_EQ(RowOf(read_file(f.dir / "ask.img"), 1, 40, 41), "Replace unreadable OTHER.Fld(Y/N):       ");
  EXPECT_EQ(f.text(40, 1, 6), "      ") << "the question is cleared";
  EXPECT_EQ(read_file(f.dir / "OTHER.Fld"), short_image);
  EXPECT_EQ(unreadable, "OTHER.Fld");

  std::string elsewhere = "ELSE";
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, table, elsewhere, flag, unreadable));
  EXPECT_EQ(read_file(f.dir / "ELSE.Fld"), TableBytes(table));

  std::string again = "other";  // DOS names are the same in any case
  f.type("Y");
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, table, again, flag, unreadable));
  EXPECT_EQ(read_file(f.dir / "OTHER.Fld"), TableBytes(table));
  EXPECT_TRUE(unreadable.empty());
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, table, name, flag, unreadable)) << "asked once only";
  EXPECT_TRUE(f.script_used_up());
}

TEST(FieldFileIo, NothingIsWrittenWithoutAUsableName) {
  GenFixture f;
  FieldTable table = StockTable();
  std::string empty;
  bool flag = false;
  std::string unreadable;
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, table, empty, flag, unreadable));
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(flag);

  write_file(f.dir / "ABCDEFGHIJ.Scn", "screen");
  f.type("<Snap:long.img><Esc>");
  std::string cut = "ABCDEFGHIJ.Scn";
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, table, cut, flag, unreadable));
  EXPECT_EQ(cut, "ABCDEFGHIJ.Scn");
  EXPECT_FALSE(flag);
  EXPECT_EQ(read_file(f.dir / "ABCDEFGHIJ.Scn"), "screen");
  EXPECT_EQ(RowOf(read_file(f.dir / "long.img"), 25, 8, 46),
            "Name too long for a field file: ABCDEFGHIJ.Scn");
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.path()), fs::directory_iterator()), 2);
}

TEST(FieldFileIo, AFailedWriteKeepsTheOldFile) {
  GenFixture f;
  write_file(f.dir / "ORDERS.Fld", "old contents");
  f.type("<Esc>");
  std::string name = "ORDERS";
  bool flag = false;
  std::string unreadable;
  {
    pc::testing::FileSizeLimit full(1000);  // the disk takes no more
    EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, StockTable(), name, flag, unreadable));
  }
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(read_file(f.dir / "ORDERS.Fld"), "old contents");
  EXPECT_FALSE(flag);
}

struct GeneratorRun {
  GenFixture f;
  FieldTable table = StockTable();
  GeneratorNames names;
  std::string screen_name = "STOCK";
  std::string last_file = "STOCK.Scn";
  bool flag = true;
  std::string unreadable;

  void run(const std::string& script) {
    f.type(script);
    GeneratorCommand(f.pc, f.lib, table, names, screen_name, last_file, flag, unreadable);
    EXPECT_TRUE(f.script_used_up());
  }
};

const char* const kStockAnswers = "STOCK<Enter>AddItem<Enter>ChangeItem<Enter>ShowItem<Enter>";

TEST(GeneratorDialog, WritesTheUnitAndTheFieldFile) {
  GeneratorRun g;
  g.f.put_text(1, 1, "status line");
  g.f.put_text(11, 2, "STOCK ITEM");
  g.f.put_text(4, 5, "Unit price:");
  g.f.put_text(4, 7, "Item:");
  const auto work_screen = g.f.screen_bytes();
  g.run(std::string(kStockAnswers) + "W<Snap:dialog.img><F10>");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_W.Pas"));
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Fld"), TableBytes(StockTable()));
  EXPECT_EQ(g.screen_name, "STOCK.Fld");
  EXPECT_EQ(g.f.screen_bytes(), work_screen);  // the design is back, status row included

  const std::string dialog = read_file(g.f.dir / "dialog.img");
  EXPECT_EQ(RowOf(dialog, 2, 1, 51), "\xDA" + std::string(49, '\xC4') + "\xBF");
  EXPECT_EQ(RowOf(dialog, 4, 1, 51), "\xC3" + std::string(49, '\xC4') + "\xB4");
  EXPECT_EQ(RowOf(dialog, 10, 1, 28),
            "\xB3"
            "Data entry Unit name:STOCK ");
  EXPECT_EQ(RowOf(dialog, 20, 1, 29),
            "\xB3"
            "Type of screen Generate:[W] ");
  EXPECT_EQ(RowOf(dialog, 23, 1, 47), "  Enter data, when finish press F10 to confirm ");
}

TEST(GeneratorDialog, ScreenTypeTWritesTheTextScreenBesideTheSource) {
  GeneratorRun g;
  g.last_file = "ORDERS.Scn";
  g.f.put_text(1, 1, "status line");
  g.f.put_text(3, 4, "Order form   ");
  g.run(std::string(kStockAnswers) + "t<F10>");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  std::string expected = "\r\n\r\n\r\n  Order form\r\n";
  for (int row = 5; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(read_file(g.f.dir / "ORDERS.ASC"), expected);
}

TEST(GeneratorDialog, AFailingTextScreenIsReportedAndTheSourceStillWritten) {
  GeneratorRun g;
  g.names = StockNames("T");
  g.last_file = "ORDERS.Scn";
  // A link of the user's to a folder that is not there.
  fs::create_symlink("nodir/ORDERS.ASC", g.f.dir / "ORDERS.ASC");
  g.run("<F10><Snap:error.img><Esc>");
  EXPECT_EQ(RowOf(read_file(g.f.dir / "error.img"), 25, 8, 25), "Cannot write ORDERS.ASC: ");
  EXPECT_FALSE(fs::exists(g.f.dir / "ORDERS.ASC"));
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
}

TEST(GeneratorDialog, OverwriteQuestionAndTheUnitNameExtension) {
  GeneratorRun g;
  write_file(g.f.dir / "STOCK.Pas", "old");
  g.names = StockNames("O");
  g.names.UnitName = "STOCK.Pas";
  g.run("<F10>n");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), "old");
  EXPECT_EQ(g.names.UnitName.str(), "STOCK.Pas");

  g.run("<F10><Esc>");  // any key but N replaces the file
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  EXPECT_EQ(g.names.UnitName.str(), "STOCK");
}

TEST(GeneratorDialog, RecordAnswerStartsEmptyEachTime) {
  GeneratorRun g;
  g.names = StockNames("O");
  g.names.RecordAnswer = "Y";
  g.run("<F10>");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  EXPECT_TRUE(g.names.RecordAnswer.empty());
}

TEST(GeneratorDialog, CancelOrNoScreenFileWritesNothing) {
  GeneratorRun cancelled;
  cancelled.run(std::string(kStockAnswers) + "<Esc>");
  EXPECT_EQ(cancelled.names.DisplayProcName.str(), "ShowItem");  // answers stay
  GeneratorRun no_screen;
  no_screen.flag = false;
  no_screen.names = StockNames("O");
  no_screen.run("<F10>");
  for (GeneratorRun* g : {&cancelled, &no_screen}) {
    EXPECT_EQ(std::distance(fs::directory_iterator(g->f.dir.path()), fs::directory_iterator()), 0);
  }
}

// Keeping an unreadable field file keeps the unit from being made out of
// fields that are not that screen's; agreeing writes both.
TEST(GeneratorDialog, NothingIsGeneratedOverAnUnreadableFieldFileUnlessAgreed) {
  GeneratorRun g;
  g.names = StockNames("O");
  g.unreadable = "STOCK.Fld";
  write_file(g.f.dir / "STOCK.Fld", "short");
  g.run("<F10><Snap:ask.img>n");
  EXPECT_EQ(RowOf(read_file(g.f.dir / "ask.img"), 1, 40, 34), "Replace unreadable STOCK.Fld(Y/N):");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Fld"), "short");
  EXPECT_FALSE(fs::exists(g.f.dir / "STOCK.Pas"));

  g.run("<F10>y");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Fld"), TableBytes(StockTable()));
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  EXPECT_TRUE(g.unreadable.empty());
}

TEST(GeneratorDialog, AFailedWriteIsReportedAndKeepsTheOldSource) {
  GeneratorRun g;
  g.names = StockNames("O");
  write_file(g.f.dir / "STOCK.Pas", "old");
  fs::permissions(g.f.dir / "STOCK.Pas",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    g.run("<F10>y<Snap:error.img><Esc>");
  } catch (const pc::ProgramEnd& e) {
    FAIL() << "program ended " << e.exit_code;
  } catch (const pc::ScriptEnd&) {
    FAIL() << "script ended";
  }
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), "old");
  const std::string error = read_file(g.f.dir / "error.img");
  EXPECT_EQ(RowOf(error, 25, 1, 6), "ERROR:");
  EXPECT_EQ(RowOf(error, 25, 8, 23), "Cannot write STOCK.Pas:");
  EXPECT_EQ(TableBytes(g.table), TableBytes(StockTable()));
}

}  // namespace
}  // namespace generator
