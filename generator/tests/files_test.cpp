/*
 * Checks how file names are derived from a screen name, how a field table goes to disk and back,
 * and how the generator dialog turns that table into a Pascal unit. The tests that touch files run
 * in a fresh working directory and queue their keys before the call that reads them. A Snap step
 * in those keys stores the screen as a cell image, which RowOf reads afterwards. The session
 * carries the state between calls: the table, the screen name, the flag for a field file and the
 * name of one that could not be read.
 */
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

// Tables are compared in their encoded form, so a difference in bytes that no field shows, such as
// picture characters past the length, still counts.
std::string TableBytes(const FieldTable& t) {
  const auto bytes = EncodeFieldTable(t);
  return std::string(bytes.begin(), bytes.end());
}

// Ten letters plus ".Fld" make 14 characters and pass, while an eleventh letter is refused. Length
// is not the only ground, since the short X.Scn.Fld and A.Fld.Scn are refused too. The last case
// shows that the extension is matched with its exact case.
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
    // A refusal text must be given exactly when no name is returned.
    EXPECT_EQ(refusal.empty(), name.has_value());
  }
}

TEST(FileNames, SourceAndTextScreenNames) {
  EXPECT_EQ(SourceFileName("ORDERS"), "ORDERS.Pas");
  EXPECT_EQ(SourceFileName("ORDERS.Pas"), "ORDERS.Pas");
  EXPECT_EQ(SourceFileName("orders.pas"), "orders.pas.Pas");
  EXPECT_EQ(SourceFileName("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQRSTUVWXY.Pas");
  // 28 letters and ".Pas" would make 32 characters; the name is cut to 30, which leaves only ".P".
  EXPECT_EQ(SourceFileName(std::string(28, 'A')), std::string(28, 'A') + ".P");
  EXPECT_EQ(TextScreenFileName("ORDERS.Scn"), "ORDERS.ASC");
  // Only the last ".Scn" gives way to ".ASC"; a name without one, as in the next case, comes back
  // unchanged.
  EXPECT_EQ(TextScreenFileName("A.Scn.Scn"), "A.Scn.ASC");
  EXPECT_EQ(TextScreenFileName("ABCDEFGHIJKLMN"), "ABCDEFGHIJKLMN");
}

TEST(FieldFileIo, SaveAndLoadTheWholeTable) {
  GenFixture f;
  FieldSession saved;
  saved.fields = StockTable();
  saved.fields[2].Picture.chars[25] = 'z';  // beyond the length, kept as it lies
  saved.current_screen_name = "ORDERS";
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, saved));
  // Saving also changes the session: the screen name takes on the extension and the flag is set.
  EXPECT_EQ(saved.current_screen_name, "ORDERS.Fld");
  EXPECT_TRUE(saved.field_file_flag);
  EXPECT_EQ(read_file(f.dir / "ORDERS.Fld"), TableBytes(saved.fields));

  // A new session, so the fields compared below can only have come from the file.
  FieldSession loaded;
  loaded.current_screen_name = "ORDERS";
  LoadFieldFile(f.pc, f.lib, loaded);
  EXPECT_EQ(TableBytes(loaded.fields), TableBytes(saved.fields));
  EXPECT_EQ(loaded.current_screen_name, "ORDERS.Fld");
  EXPECT_TRUE(loaded.field_file_flag);
  EXPECT_FALSE(fs::exists(f.dir / "ORDERS.$Fl"));
}

TEST(FieldFileIo, LoadWithoutAFileWritesTheFieldsInMemory) {
  GenFixture f;
  FieldSession session;
  session.fields = StockTable();
  session.current_screen_name = "NEW";
  // A load can write: with no NEW.Fld on disk, the table in memory becomes its contents.
  LoadFieldFile(f.pc, f.lib, session);
  EXPECT_EQ(read_file(f.dir / "NEW.Fld"), TableBytes(StockTable()));
  EXPECT_EQ(TableBytes(session.fields), TableBytes(StockTable()));
  EXPECT_TRUE(session.field_file_flag);
}

TEST(FieldFileIo, ALongerFileIsReadAndAShortOneRefused) {
  GenFixture f;
  const std::string image = TableBytes(StockTable());
  // Bytes after a complete table are ignored; only a file shorter than the table is an error.
  write_file(f.dir / "LONG.Fld", image + "trailing bytes");
  FieldSession session;
  session.current_screen_name = "LONG";
  LoadFieldFile(f.pc, f.lib, session);
  EXPECT_EQ(TableBytes(session.fields), image);

  write_file(f.dir / "SHORT.Fld", image.substr(0, 1000));
  // Row 25 is where the error message appears, so this text shows whether the row is put back
  // afterwards.
  f.put_text(1, 25, "design row 25");
  f.type("<Snap:short.img><Esc>");
  FieldSession kept;
  kept.fields = StockTable();
  // Makes the table differ from the one the short file was cut from, so a partial copy into memory
  // could show.
  kept.fields[3] = MakeField("G", 1, 1, 1, 0, "Third");
  const std::string before = TableBytes(kept.fields);
  kept.current_screen_name = "SHORT";
  LoadFieldFile(f.pc, f.lib, kept);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(TableBytes(kept.fields), before);
  EXPECT_FALSE(kept.field_file_flag);
  EXPECT_EQ(kept.unreadable_field_file, "SHORT.Fld");
  // The message starts at column 8, after "ERROR: ". In the image that is byte 24 * 160 + 7 * 2 =
  // 3854.
  EXPECT_EQ(RowOf(read_file(f.dir / "short.img"), 25, 8, 37), "Cannot read SHORT.Fld: File too short");
  EXPECT_EQ(f.text(1, 25, 13), "design row 25");
}

// A field file that is there but cannot be read is reported and remembered, as
// a short one is; only a missing one is made from the fields in memory.
TEST(FieldFileIo, AFieldFileThatCannotBeOpenedIsNotReplaced) {
  GenFixture f;
  // A directory of that name exists but cannot be opened as a file.
  fs::create_directory(f.dir / "ODD.Fld");
  f.type("<Snap:odd.img><Esc>");
  FieldSession session;
  session.fields = StockTable();
  session.current_screen_name = "ODD";
  LoadFieldFile(f.pc, f.lib, session);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(RowOf(read_file(f.dir / "odd.img"), 25, 8, 34), "Cannot read ODD.Fld: Access denied");
  EXPECT_EQ(session.unreadable_field_file, "ODD.Fld");
  EXPECT_FALSE(session.field_file_flag);
  EXPECT_TRUE(fs::is_directory(f.dir / "ODD.Fld"));
}

// The fields in memory replace a field file that could not be read only when
// the user says so; other field files are written without the question.
TEST(FieldFileIo, AnUnreadableFieldFileIsReplacedOnlyWhenTheUserSaysSo) {
  GenFixture f;
  const std::string short_image = TableBytes(StockTable()).substr(0, 1000);
  write_file(f.dir / "OTHER.Fld", short_image);
  FieldSession session;
  session.fields = StockTable();
  session.current_screen_name = "OTHER.Fld";
  session.field_file_flag = true;
  // Sets by hand what a failed load leaves behind; this name is what makes the save ask.
  session.unreadable_field_file = "OTHER.Fld";

  f.put_text(40, 1, "status");
  f.type("<Snap:ask.img>n");
  EXPECT_FALSE(SaveFieldFile(f.pc, f.lib, session));
  // The question takes 34 characters and 7 blanks, which fills row 1 from column 40 to 80.
  EXPECT_EQ(RowOf(read_file(f.dir / "ask.img"), 1, 40, 41), "Replace unreadable OTHER.Fld(Y/N):       ");
  EXPECT_EQ(f.text(40, 1, 6), "      ") << "the question is cleared";
  EXPECT_EQ(read_file(f.dir / "OTHER.Fld"), short_image);
  EXPECT_EQ(session.unreadable_field_file, "OTHER.Fld");

  // No key is queued for this save, so a question here would have nothing to answer it.
  session.current_screen_name = "ELSE";
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, session));
  EXPECT_EQ(read_file(f.dir / "ELSE.Fld"), TableBytes(session.fields));

  session.current_screen_name = "other";  // DOS names are the same in any case
  f.type("Y");
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, session));
  // Read under the old spelling: the save as "other" must reach the existing file, not make a
  // second one beside it.
  EXPECT_EQ(read_file(f.dir / "OTHER.Fld"), TableBytes(session.fields));
  EXPECT_TRUE(session.unreadable_field_file.empty());
  session.current_screen_name = "OTHER.Fld";
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, session)) << "asked once only";
  EXPECT_TRUE(f.script_used_up());
}

TEST(FieldFileIo, NothingIsWrittenWithoutAUsableName) {
  GenFixture f;
  FieldSession session;
  session.fields = StockTable();
  // True does not mean that a file was written: it also comes back for an empty name, a refused
  // name and a failed write. The flag tells those apart; false is the answer N to the replace
  // question.
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, session));
  EXPECT_TRUE(session.current_screen_name.empty());
  EXPECT_FALSE(session.field_file_flag);

  write_file(f.dir / "ABCDEFGHIJ.Scn", "screen");
  f.type("<Snap:long.img><Esc>");
  session.current_screen_name = "ABCDEFGHIJ.Scn";
  EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, session));
  EXPECT_EQ(session.current_screen_name, "ABCDEFGHIJ.Scn");
  EXPECT_FALSE(session.field_file_flag);
  EXPECT_EQ(read_file(f.dir / "ABCDEFGHIJ.Scn"), "screen");
  EXPECT_EQ(RowOf(read_file(f.dir / "long.img"), 25, 8, 46),
            "Name too long for a field file: ABCDEFGHIJ.Scn");
  // The two entries are the screen file and the snapshot, so no field file or leftover was made.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.path()), fs::directory_iterator()), 2);
}

TEST(FieldFileIo, AFailedWriteKeepsTheOldFile) {
  GenFixture f;
  write_file(f.dir / "ORDERS.Fld", "old contents");
  f.type("<Esc>");
  FieldSession session;
  session.fields = StockTable();
  session.current_screen_name = "ORDERS";
  {
    // Less than a whole table fits in 1000 bytes, so the write fails. The block ends the limit
    // before the files are checked.
    pc::testing::FileSizeLimit full(1000);  // the disk takes no more
    EXPECT_TRUE(SaveFieldFile(f.pc, f.lib, session));
  }
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(read_file(f.dir / "ORDERS.Fld"), "old contents");
  EXPECT_FALSE(session.field_file_flag);
}

// A session ready to generate. Tests may call run more than once on it, and answers and state
// carry over from one run to the next.
struct GeneratorRun {
  GeneratorRun() {
    session.fields = StockTable();
    session.current_screen_name = "STOCK";
    session.field_file_flag = true;
  }
  GenFixture f;
  FieldSession session;
  // The text screen is named after this file, not after the session's screen name.
  std::string last_file = "STOCK.Scn";

  void run(const std::string& script) {
    f.type(script);
    GeneratorCommand(f.pc, f.lib, session, last_file);
    // Keys left over would mean that the dialog ended early or skipped a question.
    EXPECT_TRUE(f.script_used_up());
  }
};

// The screen type is left out, so that a test can add its own letter or cancel.
const char* const kStockAnswers = "STOCK<Enter>AddItem<Enter>ChangeItem<Enter>ShowItem<Enter>";

TEST(GeneratorDialog, WritesTheUnitAndTheFieldFile) {
  GeneratorRun g;
  // Row 1 must return to the screen but stay out of the unit, as WriteScreenProcedure starts at
  // row 2.
  g.f.put_text(1, 1, "status line");
  g.f.put_text(11, 2, "STOCK ITEM");
  g.f.put_text(4, 5, "Unit price:");
  g.f.put_text(4, 7, "Item:");
  const auto work_screen = g.f.screen_bytes();
  g.run(std::string(kStockAnswers) + "W<Snap:dialog.img><F10>");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_W.Pas"));
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Fld"), TableBytes(StockTable()));
  EXPECT_EQ(g.session.current_screen_name, "STOCK.Fld");
  EXPECT_EQ(g.f.screen_bytes(), work_screen);  // the design is back, status row included

  const std::string dialog = read_file(g.f.dir / "dialog.img");
  EXPECT_EQ(RowOf(dialog, 2, 1, 51), "\xDA" + std::string(49, '\xC4') + "\xBF");
  EXPECT_EQ(RowOf(dialog, 4, 1, 51), "\xC3" + std::string(49, '\xC4') + "\xB4");
  // The literal is split because a hex escape takes in every hex digit that follows, and the "Da"
  // of "Data" would be read as part of it.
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
  // Type T adds nothing to the unit: GenerateUnit writes a screen procedure only for W or w.
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  // The text screen has 25 lines. Row 1 comes out blank although it held text, row 4 keeps its two
  // leading blanks and loses its trailing ones, and the loop adds the 21 empty rows from 5 to 25.
  std::string expected = "\r\n\r\n\r\n  Order form\r\n";
  for (int row = 5; row <= 25; ++row) expected += "\r\n";
  EXPECT_EQ(read_file(g.f.dir / "ORDERS.ASC"), expected);
}

TEST(GeneratorDialog, AFailingTextScreenIsReportedAndTheSourceStillWritten) {
  GeneratorRun g;
  g.session.names = StockNames("T");
  g.last_file = "ORDERS.Scn";
  // A link of the user's to a folder that is not there.
  fs::create_symlink("nodir/ORDERS.ASC", g.f.dir / "ORDERS.ASC");
  g.run("<F10><Snap:error.img><Esc>");
  EXPECT_EQ(RowOf(read_file(g.f.dir / "error.img"), 25, 8, 25), "Cannot write ORDERS.ASC: ");
  // The check follows the link, so it shows that nothing was made at its target.
  EXPECT_FALSE(fs::exists(g.f.dir / "ORDERS.ASC"));
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
}

TEST(GeneratorDialog, OverwriteQuestionAndTheUnitNameExtension) {
  GeneratorRun g;
  write_file(g.f.dir / "STOCK.Pas", "old");
  g.session.names = StockNames("O");
  g.session.names.UnitName = "STOCK.Pas";
  g.run("<F10>n");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), "old");
  // The extension is dropped from the stored name only when the unit is written, as the second run
  // shows. GenerateUnit uses the name as it stands, so it has to be gone by then.
  EXPECT_EQ(g.session.names.UnitName.str(), "STOCK.Pas");

  g.run("<F10><Esc>");  // any key but N replaces the file
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  EXPECT_EQ(g.session.names.UnitName.str(), "STOCK");
}

TEST(GeneratorDialog, RecordAnswerStartsEmptyEachTime) {
  GeneratorRun g;
  g.session.names = StockNames("O");
  // A leftover Y would make GenerateUnit declare the variables and use the cut display line for
  // text fields, and the result would not match.
  g.session.names.RecordAnswer = "Y";
  g.run("<F10>");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  EXPECT_TRUE(g.session.names.RecordAnswer.empty());
}

TEST(GeneratorDialog, CancelOrNoScreenFileWritesNothing) {
  GeneratorRun cancelled;
  cancelled.run(std::string(kStockAnswers) + "<Esc>");
  EXPECT_EQ(cancelled.session.names.DisplayProcName.str(), "ShowItem");  // answers stay
  GeneratorRun no_screen;
  // Without this flag F10 writes neither the unit nor a field file, even with all answers filled
  // in.
  no_screen.session.field_file_flag = false;
  no_screen.session.names = StockNames("O");
  no_screen.run("<F10>");
  for (GeneratorRun* g : {&cancelled, &no_screen}) {
    EXPECT_EQ(std::distance(fs::directory_iterator(g->f.dir.path()), fs::directory_iterator()), 0);
  }
}

// Keeping an unreadable field file keeps the unit from being made out of
// fields that are not that screen's; agreeing writes both.
TEST(GeneratorDialog, NothingIsGeneratedOverAnUnreadableFieldFileUnlessAgreed) {
  GeneratorRun g;
  g.session.names = StockNames("O");
  g.session.unreadable_field_file = "STOCK.Fld";
  write_file(g.f.dir / "STOCK.Fld", "short");
  g.run("<F10><Snap:ask.img>n");
  EXPECT_EQ(RowOf(read_file(g.f.dir / "ask.img"), 1, 40, 34), "Replace unreadable STOCK.Fld(Y/N):");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Fld"), "short");
  // The answer about the field file decides before the unit is written, so N leaves neither file
  // changed.
  EXPECT_FALSE(fs::exists(g.f.dir / "STOCK.Pas"));

  g.run("<F10>y");
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Fld"), TableBytes(StockTable()));
  EXPECT_EQ(read_file(g.f.dir / "STOCK.Pas"), Golden("STOCK_O.Pas"));
  EXPECT_TRUE(g.session.unreadable_field_file.empty());
}

TEST(GeneratorDialog, AFailedWriteIsReportedAndKeepsTheOldSource) {
  GeneratorRun g;
  g.session.names = StockNames("O");
  write_file(g.f.dir / "STOCK.Pas", "old");
  fs::permissions(g.f.dir / "STOCK.Pas",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Either exception would mean that the failed write ended the program or asked for more keys
  // than the script has; catching them names which one happened.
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
  // The reason after the colon is left out of the comparison.
  EXPECT_EQ(RowOf(error, 25, 8, 23), "Cannot write STOCK.Pas:");
  EXPECT_EQ(TableBytes(g.session.fields), TableBytes(StockTable()));
}

}  // namespace
}  // namespace generator
