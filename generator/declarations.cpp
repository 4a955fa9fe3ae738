/*
 * Turns the variable names in the field table into the Type and Var lines of the generated Pascal
 * unit, and lists the references it cannot declare. DeclareVariables first collects the names
 * already in use, then walks the slots in order, merging repeated names and gathering dotted ones
 * into records. Only when every variable is known does it drop records whose type name clashes,
 * and then it writes the lines. Pascal ignores case, so names are compared through Lower, while
 * the output keeps the spelling met first.
 */
#include "generator/declarations.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "generator/unit_source.h"

namespace generator {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 can have.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Words a variable may not be named: the language's reserved words, and the
// names the generated procedures declare locally, which would hide the
// variable inside them.
bool IsReservedOrLocal(std::string_view name) {
  // Entries must be in lower case, since the name is lowered before the search; their order does
  // not matter. The array size has to grow with the list, or the compiler rejects the extra word.
  static constexpr std::array<std::string_view, 60> kWords = {"and",
                                                              "array",
                                                              "asm",
                                                              "begin",
                                                              "case",
                                                              "const",
                                                              "constructor",
                                                              "destructor",
                                                              "div",
                                                              "do",
                                                              "downto",
                                                              "else",
                                                              "end",
                                                              "file",
                                                              "for",
                                                              "function",
                                                              "goto",
                                                              "if",
                                                              "implementation",
                                                              "in",
                                                              "inherited",
                                                              "inline",
                                                              "interface",
                                                              "label",
                                                              "mod",
                                                              "nil",
                                                              "not",
                                                              "object",
                                                              "of",
                                                              "or",
                                                              "packed",
                                                              "procedure",
                                                              "program",
                                                              "record",
                                                              "repeat",
                                                              "set",
                                                              "shl",
                                                              "shr",
                                                              "string",
                                                              "then",
                                                              "to",
                                                              "type",
                                                              "unit",
                                                              "until",
                                                              "uses",
                                                              "var",
                                                              "while",
                                                              "with",
                                                              "xor",
                                                              "operator",
                                                              "exports",
                                                              "library",
                                                              "threadvar",
                                                              "resourcestring",
                                                              "fieldno",
                                                              "term",
                                                              "result",
                                                              "x",
                                                              "lcx",
                                                              "lcy"};
  const std::string lower = Lower(name);
  return std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

// Accepts a letter or underscore followed by letters, digits or underscores, so "2nd" fails on its
// first character and "Unit" on the word list. A dot is refused too, which is why dotted
// references are split before they are checked.
bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && first != '_') return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && u != '_') return false;
  }
  return !IsReservedOrLocal(name);
}

// Gives the Pascal type as it is written in the declaration. Number types follow the type letter
// in either case, and a letter without a case of its own becomes Integer. DeclareVariables skips
// FieldKind::None before calling this.
std::string TypeFor(const FieldDef& f) {
  if (KindOf(f) == FieldKind::Text) return "STRING[" + std::to_string(DeclaredStringLength(f)) + "]";
  switch (std::toupper(static_cast<unsigned char>(f.TypeLetter.view()[0]))) {
    case 'R': return "Real";
    case 'B': return "Byte";
    case 'W': return "Word";
    case 'S': return "Shortint";
    case 'L': return "Longint";
    default: return "Integer";
  }
}

// One member of a record variable: for a reference Item.Code, the name is Code and the type is
// that of the field.
struct Member {
  std::string name;
  std::string type;
};

// One unit-level variable: a plain one with its type, or a record variable
// with its members.
struct Variable {
  std::string name;
  std::string type;  // empty for a record variable
  std::vector<Member> members;
  // Works because TypeFor never returns an empty string, so a plain variable always has a type.
  bool is_record() const { return type.empty(); }
};

// A record variable Item gets the type T_Item, a second name in the unit that must be free as
// well.
std::string RecordTypeName(std::string_view var) { return "T_" + std::string(var); }

}  // namespace

Declarations DeclareVariables(const FieldTable& table, int field_count, const GeneratorNames& names) {
  Declarations result;
  // Kept in order of first appearance, which is also the order of the declarations.
  std::vector<Variable> vars;
  // Names the unit itself declares; a variable of the same name would clash.
  std::vector<std::string> taken = {"crt",
                                    "tessella",
                                    Lower(names.UnitName.view()),
                                    Lower(names.EntryProcName.view()),
                                    Lower(names.EditProcName.view()),
                                    Lower(names.DisplayProcName.view())};
  // The text buffers of numeric fields are locals of both input procedures and
  // would hide a unit variable of the same name there.
  for (int slot = 1; slot <= field_count; ++slot) {
    // This pass covers all the slots before any variable is accepted, so a name in slot 1 is
    // refused even when the buffer it clashes with belongs to slot 5.
    const FieldDef& f = table[slot];
    const FieldKind kind = KindOf(f);
    if (kind == FieldKind::Real || kind == FieldKind::Integer) taken.push_back(Lower(f.TextVar.view()));
  }
  // With screen type W the name from ScreenProcName is also reserved. The test for empty comes
  // first because the letter is read by index.
  if (!names.ScreenType.empty() && (names.ScreenType.view()[0] == 'W' || names.ScreenType.view()[0] == 'w')) {
    taken.push_back(Lower(ScreenProcName(names)));
  }
  // Only the argument is lowered here, so whatever goes into taken must be in lower case already.
  const auto is_taken = [&](std::string_view name) {
    return std::find(taken.begin(), taken.end(), Lower(name)) != taken.end();
  };
  // The pointer leads into vars and is good only until the next push_back there; the callers below
  // add a variable only when they got nullptr.
  const auto find_var = [&](std::string_view name) -> Variable* {
    for (Variable& v : vars) {
      if (Lower(v.name) == Lower(name)) return &v;
    }
    return nullptr;
  };
  // Lists a reference once however many fields use it, comparing the exact spelling.
  const auto refuse = [&](const std::string& ref) {
    if (std::find(result.undeclared.begin(), result.undeclared.end(), ref) == result.undeclared.end()) {
      result.undeclared.push_back(ref);
    }
  };

  for (int slot = 1; slot <= field_count; ++slot) {
    const FieldDef& f = table[slot];
    if (KindOf(f) == FieldKind::None) continue;
    const std::string ref = f.VarName.str();
    const std::string type = TypeFor(f);
    const auto dot = ref.find('.');
    if (dot == std::string::npos) {
      // A refused field does not stop the others: the loop goes on, and the caller finds the name
      // in undeclared.
      if (!IsIdentifier(ref) || is_taken(ref)) {
        refuse(ref);
        continue;
      }
      Variable* v = find_var(ref);
      if (v == nullptr) {
        vars.push_back({ref, type, {}});
      } else if (v->is_record() || Lower(v->type) != Lower(type)) {
        refuse(ref);
      }
      continue;
    }
    // Splits at the first dot: Item.Code gives Item and Code. A.B.C gives A and B.C, and the
    // second dot then fails IsIdentifier, so records do not nest.
    const std::string base = ref.substr(0, dot);
    const std::string member = ref.substr(dot + 1);
    if (!IsIdentifier(base) || !IsIdentifier(member) || is_taken(base) || is_taken(RecordTypeName(base))) {
      refuse(ref);
      continue;
    }
    Variable* v = find_var(base);
    if (v == nullptr) {
      vars.push_back({base, {}, {{member, type}}});
      continue;
    }
    // Item was declared earlier as a plain variable, so Item.Code cannot make it a record. The
    // opposite order is caught by the is_record test in the plain branch.
    if (!v->is_record()) {
      refuse(ref);
      continue;
    }
    // A new member joins the record; a repeated one is shared when the types agree and refused
    // otherwise.
    const auto m = std::find_if(v->members.begin(), v->members.end(),
                                [&](const Member& x) { return Lower(x.name) == Lower(member); });
    if (m == v->members.end()) {
      v->members.push_back({member, type});
    } else if (Lower(m->type) != Lower(type)) {
      refuse(ref);
    }
  }

  // A record type name must not be the name of another variable either.
  std::vector<Variable> kept;
  // This has to wait until all slots are read, because the clash may come from a later one: with
  // Item.Code in slot 1 and T_Item in slot 2, the record Item is dropped, its members are refused,
  // and T_Item stays.
  for (const Variable& v : vars) {
    if (v.is_record() && find_var(RecordTypeName(v.name)) != nullptr) {
      for (const Member& m : v.members) refuse(v.name + "." + m.name);
      continue;
    }
    kept.push_back(v);
  }

  // Pascal does not allow a Type heading with nothing under it, so it is written only when a
  // record was kept. It comes before Var, whose lines use the record types.
  const bool any_record =
      std::any_of(kept.begin(), kept.end(), [](const Variable& v) { return v.is_record(); });
  if (any_record) {
    result.lines.push_back("Type");
    for (const Variable& v : kept) {
      if (!v.is_record()) continue;
      result.lines.push_back("  " + RecordTypeName(v.name) + " = Record");
      for (const Member& m : v.members) result.lines.push_back("    " + m.name + ":" + m.type + ";");
      result.lines.push_back("  End;");
    }
  }
  // The Var heading likewise needs at least one variable. A plain one gives "  Price:Real;" and a
  // record "  Item:T_Item;".
  if (!kept.empty()) {
    result.lines.push_back("Var");
    for (const Variable& v : kept) {
      result.lines.push_back("  " + v.name + ":" + (v.is_record() ? RecordTypeName(v.name) : v.type) + ";");
    }
  }
  return result;
}

}  // namespace generator
