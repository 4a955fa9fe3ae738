#pragma once
// Fields and screens for the generator's tests, and for the tests and
// benchmarks elsewhere that run the units it writes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "generator/field_table.h"
#include "generator/generator_names.h"
#include "generator/unit_source.h"

namespace generator::testing {

inline FieldDef MakeField(std::string_view letter, int x, int y, int len, int dec, std::string_view var,
                          std::string_view text_var = {}, std::string_view picture = {},
                          std::string_view prompt1 = {}, std::string_view prompt2 = {}) {
  FieldDef f;
  f.X = static_cast<std::int16_t>(x);
  f.Y = static_cast<std::int16_t>(y);
  f.Len = static_cast<std::int16_t>(len);
  f.Dec = static_cast<std::int16_t>(dec);
  f.TypeLetter = letter;
  f.VarName = var;
  f.TextVar = text_var;
  f.Picture = picture;
  f.Prompt1 = prompt1;
  f.Prompt2 = prompt2;
  return f;
}

// The two fields of the STOCK example: a price and an item name.
inline FieldTable StockTable() {
  FieldTable t;
  t[1] = MakeField("R", 30, 5, 6, 2, "Price", "Tx_Price", "999.99", "Unit price", "in dollars");
  t[2] = MakeField("G", 30, 7, 20, 0, "Item", "Tx_Item");
  return t;
}

inline GeneratorNames StockNames(std::string_view screen_type) {
  GeneratorNames n;
  n.UnitName = "STOCK";
  n.EntryProcName = "AddItem";
  n.EditProcName = "ChangeItem";
  n.DisplayProcName = "ShowItem";
  n.ScreenType = screen_type;
  return n;
}

// A screen of blanks in attribute 7.
inline ScreenImage BlankScreen() {
  ScreenImage s{};
  for (std::size_t i = 0; i < s.size(); i += 2) {
    s[i] = ' ';
    s[i + 1] = 7;
  }
  return s;
}

}  // namespace generator::testing
