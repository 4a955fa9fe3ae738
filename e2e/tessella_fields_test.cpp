// The real tessella, run headless: fields defined through the form survive a
// save, a new start and a load, and the generator writes the unit from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "generator/field_file.h"
#include "platform/testing/headless_run.h"

namespace generator {
namespace {

namespace fs = std::filesystem;
using pc::testing::read_bytes;
using pc::testing::read_screen;
using pc::testing::TempDir;

// Past the title screen, the keys, and the designer's normal end.
std::string Script(const std::string& keys) { return "<Esc>" + keys + "<Alt-F10>"; }

// Runs that share one directory see each other's files, so a test restarts the program simply by
// calling this again with the same dir.
pc::testing::RunResult run_tessella(const std::string& dir, const std::string& keys) {
  return pc::testing::run_headless(pc::testing::program_path("tessella"), dir, keys).result;
}

// The answers go in form order: X 30, Y 5, length 6, decimals 2, type R, then the name. X and Y
// come with the cursor position filled in, so Ctrl-Y clears each before the number is typed.
const char* const kPriceField =
    "<Alt-F><Ctrl-Y>30<Enter><Ctrl-Y>5<Enter>6<Enter>2<Enter>R<Enter>Price<Enter>"
    "999.99<Enter>Y<Enter>Unit price<Enter>in dollars<F10><Esc>";
// The bare Enter after 20 leaves the decimals blank for this text field.
const char* const kItemField =
    "<Alt-F><Ctrl-Y>30<Enter><Ctrl-Y>7<Enter>20<Enter><Enter>G<Enter>Item<F10><Esc>";

TEST(TessellaFields, DefinedFieldsSurviveARestartAndGenerateTheUnit) {
  TempDir dir;
  // The first Alt-F1 gives the screen its name, without which the field commands do not act; the
  // second comes after both fields are defined and so puts them on disk.
  auto first = run_tessella(dir.path(), Script(std::string("<Alt-F1>STOCK<Enter>") + kPriceField +
                                               kItemField + "<Alt-F1>STOCK<Enter>Y"));
  ASSERT_EQ(first.exit_status, 0);
  const std::vector<std::uint8_t> file = read_bytes(dir / "STOCK.Fld");
  ASSERT_EQ(file.size(), kFieldFileBytes);
  // Slots count from 1, so Price is saved[1] and Item saved[2].
  const FieldTable saved = DecodeFieldTable(file);
  EXPECT_EQ(FieldCount(saved), 2);
  EXPECT_EQ(saved[1].X, 30);
  EXPECT_EQ(saved[1].Y, 5);
  EXPECT_EQ(saved[1].Len, 6);
  EXPECT_EQ(saved[1].Dec, 2);
  // This name was never typed: it is derived from Price by putting Tx_ in front.
  EXPECT_EQ(saved[1].TextVar.str(), "Tx_Price");
  EXPECT_EQ(saved[1].Prompt2.str(), "in dollars");
  EXPECT_EQ(saved[2].VarName.str(), "Item");
  EXPECT_EQ(saved[2].Len, 20);

  // A new process has only the files to go by. In the form, the first p shows the last field, slot
  // 2, and the next p steps back to slot 1.
  auto second = run_tessella(
      dir.path(), Script("<Alt-F2>STOCK<Enter><Alt-F><Esc>p<Snap:slot2.bin>p<Snap:slot1.bin><Esc>"
                         "<Alt-G>STOCK<Enter>AddItem<Enter>ChangeItem<Enter>ShowItem<Enter>O<F10>"));
  ASSERT_EQ(second.exit_status, 0);
  EXPECT_EQ(read_screen(dir / "slot2.bin").text(26, 29, 14), "Item");
  EXPECT_EQ(read_screen(dir / "slot1.bin").text(26, 30, 14), "Price");
  const std::vector<std::uint8_t> unit = read_bytes(dir / "STOCK.Pas");
  const std::vector<std::uint8_t> golden =
      read_bytes(fs::path(PC_SOURCE_DIR) / "generator/tests/golden/STOCK_O.Pas");
  // An empty reference file would let an empty unit pass the comparison below.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(std::string(unit.begin(), unit.end()), std::string(golden.begin(), golden.end()));
  // Generation wrote the table again, unchanged.
  EXPECT_EQ(read_bytes(dir / "STOCK.Fld"), file);
}

// STOCK's two fields are in memory when OTHER is loaded and OTHER.Fld turns
// out to be cut short: the failure is reported, and neither Alt-G nor Alt-F1
// puts STOCK's fields under OTHER's name unless the user agrees.
TEST(TessellaFields, AnUnreadableFieldFileIsNeverReplacedWithoutAsking) {
  TempDir dir;
  auto first = run_tessella(dir.path(), Script(std::string("<Alt-F1>STOCK<Enter>") + kPriceField +
                                               kItemField + "<Alt-F1>STOCK<Enter>Y"));
  ASSERT_EQ(first.exit_status, 0);
  const std::vector<std::uint8_t> stock = read_bytes(dir / "STOCK.Fld");
  ASSERT_EQ(stock.size(), kFieldFileBytes);
  fs::copy_file(dir / "STOCK.Scn", dir / "OTHER.Scn");
  // 1000 has to stay below kFieldFileBytes, or the copy would not be a short file.
  const std::vector<std::uint8_t> cut(stock.begin(), stock.begin() + 1000);
  pc::testing::write_bytes(dir / "OTHER.Fld", cut);

  const std::string generate = "<Alt-G>OTHER<Enter>AddItem<Enter>ChangeItem<Enter>ShowItem<Enter>O<F10>";
  // After the n to Alt-G, Alt-F1 tries the other way to write the file: Y lets the screen be saved
  // again, and n once more keeps OTHER.Fld.
  auto second = run_tessella(
      dir.path(), Script("<Alt-F2>STOCK<Enter><Alt-F2>OTHER<Enter><Snap:report.bin><Esc>" + generate +
                         "<Snap:ask.bin>n<Snap:kept.bin>"
                         "<Alt-F1>OTHER<Enter>Yn"));
  ASSERT_EQ(second.exit_status, 0);
  EXPECT_EQ(read_screen(dir / "report.bin").text(8, 44, 25), "Cannot read OTHER.Fld: File too short");
  EXPECT_EQ(read_screen(dir / "ask.bin").text(40, 73, 1), "Replace unreadable OTHER.Fld(Y/N):");
  EXPECT_EQ(read_screen(dir / "kept.bin").text(1, 4, 1), "Col:") << "the work screen is back";
  EXPECT_EQ(read_bytes(dir / "OTHER.Fld"), cut);
  // Refusing the replacement stops the whole generation, so no unit is written from STOCK's fields
  // either.
  EXPECT_FALSE(fs::exists(dir / "OTHER.Pas"));

  // The new process has to fail on OTHER.Fld again before it can ask; this time the answer is y,
  // in lower case.
  auto third =
      run_tessella(dir.path(), Script("<Alt-F2>STOCK<Enter><Alt-F2>OTHER<Enter><Esc>" + generate + "y"));
  ASSERT_EQ(third.exit_status, 0);
  EXPECT_EQ(read_bytes(dir / "OTHER.Fld"), stock) << "agreed: STOCK's fields replace it";
  EXPECT_TRUE(fs::exists(dir / "OTHER.Pas"));
}

TEST(TessellaFields, BeforeAScreenFileNeitherCommandActs) {
  TempDir dir;
  auto run = run_tessella(dir.path(), Script("<Alt-F><Snap:after-f.bin><Alt-G>U<F10>"));
  ASSERT_EQ(run.exit_status, 0);
  EXPECT_NE(read_screen(dir / "after-f.bin").text(3, 18, 3), "FIELD DEFINITION");
  // The snapshot is the only file allowed here: a .Fld or .Pas would mean that a command had acted
  // without a screen name.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "after-f.bin");
  }
}

}  // namespace
}  // namespace generator
