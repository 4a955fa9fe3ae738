/*
 * Pins down which variables a generated unit declares, and how it lists the ones it cannot
 * declare. Two tests generate a whole unit and compare its head, the text before "Implementation",
 * because the record answer decides whether declarations appear there. The test between them calls
 * DeclareVariables directly and checks its two results, the declaration lines and the undeclared
 * names. Expected texts are compared exactly, so a change in spacing, order or line ends fails
 * here.
 */
#include "generator/declarations.h"

#include <gtest/gtest.h>

#include "generator/tests/test_fields.h"
#include "generator/unit_source.h"
#include "platform/testing/table_case.h"

namespace generator {
namespace {

using testing::BlankScreen;
using testing::MakeField;
using testing::StockNames;
using testing::StockTable;

// If the word is missing, find gives npos and the whole unit is returned, so the comparison fails
// with the full text shown.
std::string HeadOf(const std::string& unit) { return unit.substr(0, unit.find("Implementation")); }

TEST(RecordDefinition, OnlyYesChangesTheText) {
  // StockNames leaves RecordAnswer empty, which makes this the unit without declarations that the
  // other answers are measured against.
  const std::string plain = GenerateUnit(StockTable(), StockNames("O"), BlankScreen());
  for (const char* answer : {"", "N", "n", "X"}) {
    PC_CASE(answer);
    GeneratorNames names = StockNames("O");
    names.RecordAnswer = answer;
    EXPECT_EQ(GenerateUnit(StockTable(), names, BlankScreen()), plain);
  }
  for (const char* answer : {"Y", "y"}) {
    PC_CASE(answer);
    GeneratorNames names = StockNames("O");
    names.RecordAnswer = answer;
    const std::string unit = GenerateUnit(StockTable(), names, BlankScreen());
    EXPECT_EQ(HeadOf(unit),
              "Unit STOCK;\r\nInterface\r\nUses Crt,Tessella;\r\n"
              "Var\r\n  Price:Real;\r\n  Item:STRING[20];\r\n"
              "Procedure AddItem;\r\nProcedure ChangeItem;\r\nProcedure ShowItem;\r\n")
        << "answer '" << answer << "'";
    // After the interface only the display line of the text field differs: it
    // cuts a value longer than the field to the field's width.
    std::string expected = plain.substr(plain.find("Implementation"));
    // This line must occur in the plain unit, or replace throws. Item is 20 wide: the plain form
    // pads by the missing length, while the other pads with 20 blanks and then takes the first 20
    // characters.
    const std::string traditional = "     Wrttxt(30,7,2,Item+ Space(20 - length(Item)));";
    expected.replace(expected.find(traditional), traditional.size(),
                     "     Wrttxt(30,7,2,Copy(Item+ Space(20),1,20));");
    EXPECT_EQ(unit.substr(unit.find("Implementation")), expected);
  }
}

// Slots 1, 3, 6 and 7 share one record although slot 6 spells it "order": names match without
// regard to case, and the first spelling is used. Members keep slot order, and the record variable
// comes first under Var because slot 1 introduced it. The lower-case "b" in slot 2 still gives
// Byte.
TEST(RecordDefinition, DeclaresTypesPerLetterAndGroupsRecordMembers) {
  FieldTable t;
  t[1] = MakeField("R", 1, 2, 8, 2, "Order.Total", "Tx_OrderTotal");
  t[2] = MakeField("b", 1, 3, 3, 0, "Count", "Tx_Count");
  t[3] = MakeField("W", 1, 4, 5, 0, "Order.Qty", "Tx_OrderQty");
  t[4] = MakeField("S", 1, 5, 4, 0, "Delta", "Tx_Delta");
  t[5] = MakeField("L", 1, 6, 9, 0, "Big", "Tx_Big");
  t[6] = MakeField("I", 1, 7, 6, 0, "order.Serial", "Tx_orderSerial");
  t[7] = MakeField("D", 1, 8, 8, 0, "Order.Day");
  t[8] = MakeField("O", 1, 9, 1, 0, "Paid");
  t[9] = MakeField("Q", 1, 10, 1, 0, "Unknown");  // no code, so nothing to declare
  t[10] = MakeField("G", 1, 11, 0, 0, "Note");    // no usable width: the widest string
  t[11] = MakeField("G", 1, 12, 4, 0, "Paid");    // the same variable twice, same kind
  // RecordAnswer is empty here, yet declarations are returned, so the Y answer is applied by the
  // code that builds the unit. Slot 9 must appear in neither list.
  const Declarations d = DeclareVariables(t, FieldCount(t), StockNames("O"));
  const std::vector<std::string> expected = {"Type",
                                             "  T_Order = Record",
                                             "    Total:Real;",
                                             "    Qty:Word;",
                                             "    Serial:Integer;",
                                             "    Day:STRING[8];",
                                             "  End;",
                                             "Var",
                                             "  Order:T_Order;",
                                             "  Count:Byte;",
                                             "  Delta:Shortint;",
                                             "  Big:Longint;",
                                             "  Paid:STRING[1];",
                                             "  Note:STRING[255];"};
  EXPECT_EQ(d.lines, expected);
  // Paid is declared STRING[1] by slot 8; slot 11's STRING[4] is another type.
  EXPECT_EQ(d.undeclared, std::vector<std::string>{"Paid"});
}

// Ten slots give nine listed names and one declaration, Name from slot 7. The list follows slot
// order. One dot makes a record member, but A.B.C has two and is refused, as is 1st for its
// leading digit.
TEST(RecordDefinition, UndeclarableReferencesAreListedAtTheTop) {
  FieldTable t;
  t[1] = MakeField("B", 1, 2, 3, 0, "Qty[3]", "Tx_Qty3");
  t[2] = MakeField("G", 1, 3, 5, 0, "1st");
  t[3] = MakeField("G", 1, 4, 5, 0, "A.B.C");
  t[4] = MakeField("G", 1, 5, 5, 0, "begin");
  t[5] = MakeField("G", 1, 6, 5, 0, "AddItem");          // the entry procedure's own name
  t[6] = MakeField("W", 1, 7, 5, 0, "term", "Tx_term");  // hidden by the procedures' local
  t[7] = MakeField("G", 1, 8, 5, 0, "Name");
  t[8] = MakeField("G", 1, 9, 5, 0, "Name.First");  // Name is already a plain variable
  // A closing brace would end the Pascal comment early, so the list shows it as a question mark.
  t[9] = MakeField("G", 1, 10, 5, 0, "Odd}Name");
  t[10] = MakeField("R", 1, 11, 5, 0, "Tx_Sum", "Tx_Sum");  // its own text buffer
  GeneratorNames names = StockNames("O");
  names.RecordAnswer = "Y";
  const std::string unit = GenerateUnit(t, names, BlankScreen());
  EXPECT_EQ(HeadOf(unit),
            "{ Not declared by this unit: Qty[3] }\r\n"
            "{ Not declared by this unit: 1st }\r\n"
            "{ Not declared by this unit: A.B.C }\r\n"
            "{ Not declared by this unit: begin }\r\n"
            "{ Not declared by this unit: AddItem }\r\n"
            "{ Not declared by this unit: term }\r\n"
            "{ Not declared by this unit: Name.First }\r\n"
            "{ Not declared by this unit: Odd?Name }\r\n"
            "{ Not declared by this unit: Tx_Sum }\r\n"
            "Unit STOCK;\r\nInterface\r\nUses Crt,Tessella;\r\n"
            "Var\r\n  Name:STRING[5];\r\n"
            "Procedure AddItem;\r\nProcedure ChangeItem;\r\nProcedure ShowItem;\r\n");
}

}  // namespace
}  // namespace generator
