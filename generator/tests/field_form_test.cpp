#include "generator/field_form.h"

#include <gtest/gtest.h>

#include "generator/tests/generator_fixture.h"
#include "generator/tests/test_fields.h"
#include "platform/testing/table_case.h"

namespace generator {
namespace {

using testing::GenFixture;
using testing::MakeField;
using testing::read_file;
using testing::RowOf;

TEST(FieldForm, TextVarDerivation) {
  const struct {
    const char* var;
    const char* text_var;
  } cases[] = {{"Amount", "Tx_Amount"},
               {"Order.Total", "Tx_OrderTotal"},
               {"Qty[3]", "Tx_Qty3"},
               {"A.B.C", "Tx_AB.C"},
               {"Tx_Sum[2].x", "Tx_Sum2x"},
               {"MyTx_Name", "MyTx_Name"},
               {"", "Tx_"},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "Tx_ABCDEFGHIJKLMNOPQRSTUVWXYZ0"}};
  for (const auto& c : cases) {
    PC_CASE(c.var);
    EXPECT_EQ(DeriveTextVar(c.var), c.text_var);
  }
}

TEST(FieldForm, NumericAnswers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"12", 12}, {" 7", 7},  {"-3", -3},       {"5 ", 5},    {"", 0},
               {"-", 0},   {"1-2", 0}, {"32767", 32767}, {"40000", 0}, {"-32768", -32768}};
  for (const auto& c : cases) {
    PC_CASE(c.text);
    EXPECT_EQ(AnswerToInt(c.text), c.value);
  }
}

// Types a whole new field, looks at the form while it is up, and leaves.
TEST(FieldForm, NewFieldThroughTheTenQuestions) {
  GenFixture f;
  f.put_text(1, 10, "work screen");
  FieldTable table;
  f.type(
      "<Enter><Enter>6<Enter>2<Enter>r<Enter>Price<Enter>999.99<Enter>Y<Enter>"
      "Unit price<Enter>in dollars<F10><Snap:form.img><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 12, 3);
  EXPECT_TRUE(f.script_used_up());

  const FieldDef& d = table[1];
  EXPECT_EQ(d.X, 12);
  EXPECT_EQ(d.Y, 3);
  EXPECT_EQ(d.Len, 6);
  EXPECT_EQ(d.Dec, 2);
  EXPECT_EQ(d.TypeLetter.str(), "r");  // the letter picture keeps the case typed
  EXPECT_EQ(d.VarName.str(), "Price");
  EXPECT_EQ(d.TextVar.str(), "Tx_Price");
  EXPECT_EQ(d.Picture.str(), "999.99");
  EXPECT_EQ(d.ForDisplay.str(), "Y");
  EXPECT_EQ(d.Prompt1.str(), "Unit price");
  EXPECT_EQ(d.Prompt2.str(), "in dollars");
  EXPECT_FALSE(table[2].used());

  const std::string form = read_file(f.dir / "form.img");
  ASSERT_EQ(form.size(), 4000u);
  EXPECT_EQ(RowOf(form, 2, 1, 61), "Seq#  1" + std::string(53, '\xC4') + "\xBF");
  EXPECT_EQ(RowOf(form, 3, 1, 61),
            "  \xB3"
            "FIELD DEFINITION   F10 = confirm  ESC = cancel           \xB3");
  EXPECT_EQ(RowOf(form, 5, 1, 61), "  \xC3" + std::string(57, '\xC4') + "\xB4");
  // The library's lock indicators take the right end of row 25.
  EXPECT_EQ(RowOf(form, 25, 1, 50), "  \xC0" + std::string(47, '\xC4'));
  EXPECT_EQ(RowOf(form, 6, 4, 38), " X Location = 12       Y Location =  3");
  EXPECT_EQ(RowOf(form, 14, 26, 5), "Price");
  // The work screen is back once the form closes.
  EXPECT_EQ(f.text(1, 10, 11), "work screen");
}

TEST(FieldForm, CancellingANewFieldZeroesTheSlot) {
  GenFixture f;
  FieldTable table;
  table[1].Picture = "left over";  // a free slot with old text in it
  table[1].Prompt1 = "old prompt";
  f.type("<Enter><Enter>9<Enter><Enter><Enter>Name<Esc><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 40, 12);
  EXPECT_TRUE(f.script_used_up());
  const auto bytes = EncodeFieldDef(table[1]);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 267);
}

// A field at column 71 holds 1 to 10 cells. A length outside that is refused
// with a report when its question is left forward or a named field is
// confirmed, and asked again; Up leaves it freely (the column can be put
// right first), and Esc still cancels.
TEST(FieldForm, ALengthTheScreenCannotHoldIsRefused) {
  const struct {
    const char* what;
    const char* keys;
    int x, len;  // what the slot holds afterwards
    bool refused;
  } cases[] = {
      {"0 on Enter", "<Enter><Enter>0<Enter><Snap:r.img><Esc><Ctrl-Y>10<Enter><Enter>G<Enter>Name<F10><Esc>",
       71, 10, true},
      {"11 on Down", "<Enter><Enter>11<Down><Snap:r.img><Esc><Ctrl-Y>1<Enter><Enter>G<Enter>Name<F10><Esc>",
       71, 1, true},
      {"never asked, then confirmed", "<Up><Up><Up><Up><Up>Name<Up>G<F10><Snap:r.img><Esc>3<F10><Esc>", 71, 3,
       true},
      {"Up to the column first",
       "<Enter><Enter>20<Up><Up><Ctrl-Y>61<Enter><Enter><Enter><Enter>G<Enter>Name<F10><Esc>", 61, 20, false},
      {"a free slot is not checked", "<Enter><Enter><Up><Up><F10><Esc>", 71, 0, false},
  };
  for (const auto& c : cases) {
    PC_CASE(c.what, c.keys);
    GenFixture f;
    FieldTable table;
    f.type(c.keys);
    FieldDefinitionCommand(f.pc, f.lib, table, 71, 3);
    EXPECT_TRUE(f.script_used_up());
    EXPECT_EQ(table[1].X, c.x);
    EXPECT_EQ(table[1].Len, c.len);
    if (c.refused) {
      EXPECT_EQ(RowOf(read_file(f.dir / "r.img"), 25, 8, 28), "Len of field must be 1 to 10");
    }
  }
  GenFixture cancel;
  FieldTable table;
  cancel.type("<Enter><Enter>0<Esc><Esc>");
  FieldDefinitionCommand(cancel.pc, cancel.lib, table, 71, 3);
  EXPECT_TRUE(cancel.script_used_up());
  EXPECT_EQ(table[1].X, 0) << "cancelled, the slot is zero again";
}

TEST(FieldForm, ConfirmingAtTheFirstQuestionStoresXOnly) {
  GenFixture f;
  FieldTable table;
  table[1].Picture = "kept";
  f.type("<F10><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 7, 9);
  EXPECT_EQ(table[1].X, 7);
  EXPECT_EQ(table[1].Y, 0);
  EXPECT_EQ(table[1].Picture.str(), "kept");
  EXPECT_FALSE(table[1].used());  // no name: the next Alt-F offers this slot again
}

TEST(FieldForm, UpFromTheFirstQuestionWrapsAndOtherKeysAskAgain) {
  GenFixture f;
  FieldTable table;
  // Up from X goes to the second prompt line; F1 and Tab ask it again; Down
  // wraps to X.
  f.type("<Up>two<F1><Tab><Down><Ctrl-Y>5<F10><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 30, 4);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(table[1].Prompt2.str(), "two");
  EXPECT_EQ(table[1].X, 5);
}

TEST(FieldForm, EditRestoresOnCancelAndKeepsOnConfirm) {
  GenFixture f;
  FieldTable table;
  table[1] = MakeField("G", 30, 7, 20, 0, "Item", "Tx_Item");
  // The new field in slot 2 is cancelled; P shows slot 1; E edits its name.
  f.type(
      "<Esc>p<Snap:shown.img>e<Down><Down><Down><Down><Down><Ctrl-Y>Other<Esc>"
      "e<Down><Down><Ctrl-Y>33<Down><Down><Down><Ctrl-Y>Goods<F10><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 1, 1);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(table[1].VarName.str(), "Goods");
  EXPECT_EQ(table[1].TextVar.str(), "Tx_Goods");
  EXPECT_EQ(table[1].Len, 33);
  EXPECT_EQ(table[1].X, 30);
  EXPECT_FALSE(table[2].used());

  const std::string shown = read_file(f.dir / "shown.img");
  ASSERT_EQ(shown.size(), 4000u);
  EXPECT_EQ(RowOf(shown, 2, 1, 7), "Seq#  1");
  EXPECT_EQ(RowOf(shown, 6, 18, 2), "30");
  EXPECT_EQ(RowOf(shown, 7, 18, 3), " 20");
  EXPECT_EQ(RowOf(shown, 7, 41, 5), "    0");
  EXPECT_EQ(RowOf(shown, 13, 36, 1), "G");
  EXPECT_EQ(RowOf(shown, 14, 26, 30), "Item" + std::string(26, ' '));
  EXPECT_EQ(static_cast<unsigned char>(shown[(14 - 1) * 160 + (26 - 1) * 2 + 1]), 2);
}

TEST(FieldForm, NextAndPreviousWrapOverAllSlots) {
  GenFixture f;
  FieldTable table;
  table[100] = MakeField("B", 1, 2, 3, 0, "Last", "Tx_Last");
  f.type("<Esc>p<Snap:p.img>n<Snap:n.img><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 1, 1);
  EXPECT_EQ(RowOf(read_file(f.dir / "p.img"), 2, 1, 7), "Seq#100");
  EXPECT_EQ(RowOf(read_file(f.dir / "p.img"), 14, 26, 4), "Last");
  EXPECT_EQ(RowOf(read_file(f.dir / "n.img"), 2, 1, 7), "Seq#  1");
}

TEST(FieldForm, AFullTableOpensNothing) {
  GenFixture f;
  FieldTable table;
  for (int slot = 1; slot <= kFieldSlots; ++slot) table[slot] = MakeField("G", 1, 1, 1, 0, "V");
  const FieldTable before = table;
  f.put_text(1, 25, "design row 25");
  f.type("<Snap:full.img><Esc>");
  FieldDefinitionCommand(f.pc, f.lib, table, 1, 1);
  EXPECT_TRUE(f.script_used_up());
  EXPECT_EQ(EncodeFieldTable(table), EncodeFieldTable(before));
  const std::string full = read_file(f.dir / "full.img");
  EXPECT_EQ(RowOf(full, 25, 1, 6), "ERROR:");
  EXPECT_EQ(RowOf(full, 3, 1, 20), std::string(20, ' '));  // no form was drawn
  EXPECT_EQ(f.text(1, 25, 13), "design row 25");
}

}  // namespace
}  // namespace generator
