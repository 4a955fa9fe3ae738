#include "generator/unit_source.h"

#include <cctype>

#include "generator/declarations.h"

namespace generator {
namespace {

// Collects the unit's text line by line; every line ends with CR LF.
class Source {
 public:
  void line(std::string_view text = {}) {
    text_ += text;
    text_ += "\r\n";
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string num(long value) { return std::to_string(value); }

bool IsNumeric(FieldKind kind) { return kind == FieldKind::Real || kind == FieldKind::Integer; }

// The ", CONSTANT," piece between the width and the picture of a getfield call.
// GCC 12 takes the copy inside std::string's insert at the front for one that
// may overlap (-Wrestrict, a false positive of its optimiser); it is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string TypePiece(const FieldDef& f) { return "," + std::string(TypeConstantOf(f)) + ","; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string GetfieldArgs(const FieldDef& f, std::string_view target) {
  return num(f.X) + "," + num(f.Y) + "," + "Reverse," + num(f.Len) + TypePiece(f) + "'" +
         QuoteLiteral(f.Picture.view()) + "'" + "," + std::string(target) + ");";
}

void WritePrompt(Source& out, const FieldDef& f) {
  if (f.Prompt1.empty() && f.Prompt2.empty()) return;
  out.line("  Gotoxy(1,24);Clreol;");
  out.line("  Gotoxy(1,24);");
  out.line("  Write('" + QuoteLiteral(f.Prompt1.view()) + " " + QuoteLiteral(f.Prompt2.view()) + "');");
}

bool WantsRecordDefinition(const GeneratorNames& names) {
  return names.RecordAnswer.view() == "Y" || names.RecordAnswer.view() == "y";
}

void WriteHead(Source& out, const FieldTable& table, int count, const GeneratorNames& names) {
  const bool declare = WantsRecordDefinition(names);
  Declarations decl;
  if (declare) decl = DeclareVariables(table, count, names);
  for (const std::string& ref : decl.undeclared) {
    std::string shown;
    // A closing brace would end the comment early.
    for (char c : ref) shown += c == '}' ? '?' : c;
    out.line("{ Not declared by this unit: " + shown + " }");
  }
  out.line("Unit " + names.UnitName.str() + ";");
  out.line("Interface");
  out.line("Uses Crt,Tessella;");
  for (const std::string& l : decl.lines) out.line(l);
  out.line("Procedure " + names.EntryProcName.str() + ";");
  out.line("Procedure " + names.EditProcName.str() + ";");
  out.line("Procedure " + names.DisplayProcName.str() + ";");
  const char screen_type = names.ScreenType.empty() ? ' ' : names.ScreenType.view()[0];
  if (screen_type == 'W' || screen_type == 'w') {
    out.line("Procedure " + ScreenProcName(names) + ";");
  }
  out.line("Implementation");
}

void WriteTextBufferDeclarations(Source& out, const FieldTable& table, int count) {
  for (int slot = 1; slot <= count; ++slot) {
    const FieldDef& f = table[slot];
    if (IsNumeric(KindOf(f))) {
      out.line("        " + f.TextVar.str() + ":STRING[" + num(DeclaredStringLength(f)) + "];");
    }
  }
}

// A case statement needs at least one branch to compile. When no field of the
// table gets one, field 1 ends the loop at once: there is nothing to edit, and
// `term` would otherwise never be set.
void WriteBranchWhenNone(Source& out, bool any_branch) {
  if (!any_branch) out.line("1: term := Confirm;");
}

// The heading both input procedures open with: their loop variables and a text
// buffer for each numeric field. Only the indent of the Var line differs.
void WriteInputHeading(Source& out, const FieldTable& table, int count, const std::string& name,
                       std::string_view var_indent) {
  out.line("Procedure " + name + ";");
  out.line(std::string(var_indent) + "Var fieldno,term,result:word;");
  WriteTextBufferDeclarations(out, table, count);
}

// Opens the loop over the fields at field 1; the caller writes the cases.
void WriteFieldLoopOpen(Source& out) {
  out.line("fieldno := 1;");
  out.line("Repeat");
  out.line("case fieldno of");
}

// Closes the loop: Up goes to the field before and Enter or Down to the one
// after, each wrapping round, until Confirm or Cancel ends the procedure.
// `indent` places the case of the ending key.
void WriteFieldLoopClose(Source& out, int count, const std::string& name, std::string_view indent) {
  const std::string pad(indent);
  out.line("End;{case}");
  out.line(pad + "Case Term of");
  out.line(pad + "  328:Begin dec(fieldno);if fieldno < 1 then fieldno := " + num(count) + ";end;");
  out.line(pad + "  13,336:Begin inc(fieldno);if fieldno > " + num(count) + " then fieldno := 1;end;");
  out.line(pad + "End;{case}");
  out.line("until (term = Confirm) or (term = Cancel);");
  out.line("END;{procedure " + name + " }");
}

void WriteEntryProcedure(Source& out, const FieldTable& table, int count, const GeneratorNames& names) {
  WriteInputHeading(out, table, count, names.EntryProcName.str(), "     ");
  out.line("Begin {proc}");
  for (int slot = 1; slot <= count; ++slot) {
    const FieldDef& f = table[slot];
    if (IsNumeric(KindOf(f))) out.line(f.TextVar.str() + " := " + "''" + ";");
  }
  WriteFieldLoopOpen(out);
  bool any_branch = false;
  for (int slot = 1; slot <= count; ++slot) {
    const FieldDef& f = table[slot];
    const FieldKind kind = KindOf(f);
    if (kind == FieldKind::None) continue;
    any_branch = true;
    out.line(num(slot) + ":Begin");
    if (IsNumeric(kind)) {
      out.line("  Inspect(" + f.TextVar.str() + ");");
      WritePrompt(out, f);
      out.line("  term := getfield(" + GetfieldArgs(f, f.TextVar.view()));
      out.line("  Val(" + f.TextVar.str() + "," + f.VarName.str() + ",result);");
    } else {
      WritePrompt(out, f);
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f.TypeLetter.view()[0])));
      const std::string lead = letter == 'G' ? " term := getfield(" : "term := getfield(";
      out.line(lead + GetfieldArgs(f, f.VarName.view()));
    }
    out.line("  End;");
  }
  WriteBranchWhenNone(out, any_branch);
  WriteFieldLoopClose(out, count, names.EntryProcName.str(), "");
}

void WriteEditProcedure(Source& out, const FieldTable& table, int count, const GeneratorNames& names) {
  WriteInputHeading(out, table, count, names.EditProcName.str(), "  ");
  out.line("Begin");
  for (int slot = 1; slot <= count; ++slot) {
    const FieldDef& f = table[slot];
    const FieldKind kind = KindOf(f);
    if (kind == FieldKind::Real) {
      out.line("str(" + f.VarName.str() + ":" + num(f.Len) + ":" + num(f.Dec) + "," + f.TextVar.str() + ");");
    } else if (kind == FieldKind::Integer) {
      out.line("str(" + f.VarName.str() + ":" + num(f.Len) + "," + f.TextVar.str() + ");");
    }
  }
  WriteFieldLoopOpen(out);
  bool any_branch = false;
  for (int slot = 1; slot <= count; ++slot) {
    const FieldDef& f = table[slot];
    const FieldKind kind = KindOf(f);
    any_branch = any_branch || kind != FieldKind::None;
    if (IsNumeric(kind)) {
      out.line(num(slot) + ":Begin");
      out.line("     Inspect(" + f.TextVar.str() + ");");
      out.line("     term := getfield(" + GetfieldArgs(f, f.TextVar.view()));
      out.line("     Val(" + f.TextVar.str() + "," + f.VarName.str() + ",result);");
      out.line("   End;");
    } else if (kind == FieldKind::Text) {
      out.line(num(slot) + ": term := getfield(" + GetfieldArgs(f, f.VarName.view()));
    }
  }
  WriteBranchWhenNone(out, any_branch);
  WriteFieldLoopClose(out, count, names.EditProcName.str(), " ");
}

// `safe_text` chooses the display line of text fields that stays within the
// field whatever the value's length; without it the line is the traditional one.
void WriteDisplayProcedure(Source& out, const FieldTable& table, int count, const GeneratorNames& names,
                           bool safe_text) {
  out.line();
  out.line();
  out.line("Procedure " + names.DisplayProcName.str() + ";");
  out.line("   var x,lcx,lcy:integer;");
  out.line("    Begin");
  for (int slot = 1; slot <= count; ++slot) {
    const FieldDef& f = table[slot];
    const std::string var = f.VarName.str();
    switch (KindOf(f)) {
      case FieldKind::Text:
        if (safe_text) {
          // Padded to the width and then cut to it: a value longer than the
          // field never writes past it, and Space never gets a negative count.
          out.line("     Wrttxt(" + num(f.X) + "," + num(f.Y) + "," + "2,Copy(" + var + "+ Space(" +
                   num(f.Len) + "),1," + num(f.Len) + "));");
        } else {
          out.line("     Wrttxt(" + num(f.X) + "," + num(f.Y) + "," + "2," + var + "+ Space(" + num(f.Len) +
                   " - " + "length(" + var + ")));");
        }
        break;
      case FieldKind::Real:
        out.line("     Gotoxy(" + num(f.X) + "," + num(f.Y) + ");");
        out.line("     Write(" + var + ":" + num(f.Len) + ":" + num(f.Dec) + ");");
        break;
      case FieldKind::Integer:
        out.line("     Gotoxy(" + num(f.X) + "," + num(f.Y) + ");");
        out.line("     Write(" + var + ":" + num(f.Len) + ");");
        break;
      case FieldKind::None: break;
    }
  }
  out.line("    End;{" + names.DisplayProcName.str() + "}");
}

void WriteScreenProcedure(Source& out, const GeneratorNames& names, const ScreenImage& screen) {
  out.line(" Procedure " + ScreenProcName(names) + ";");
  out.line("   Begin");
  out.line("     Clrscr;");
  for (int row = 2; row <= 25; ++row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) {
      text += static_cast<char>(screen[static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2)]);
    }
    const auto last = text.find_last_not_of(' ');
    if (last == std::string::npos) continue;
    text.resize(last + 1);
    out.line("Gotoxy(1," + num(row) + ");Write('" + QuoteLiteral(text) + "');");
  }
  out.line(" End;");
}

}  // namespace

FieldKind KindOf(const FieldDef& field) {
  if (field.TypeLetter.empty()) return FieldKind::None;
  switch (std::toupper(static_cast<unsigned char>(field.TypeLetter.view()[0]))) {
    case 'R': return FieldKind::Real;
    case 'B':
    case 'W':
    case 'S':
    case 'L':
    case 'I': return FieldKind::Integer;
    case 'E':
    case 'G':
    case 'D':
    case 'T':
    case 'O': return FieldKind::Text;
    default: return FieldKind::None;
  }
}

std::string_view TypeConstantOf(const FieldDef& field) {
  if (field.TypeLetter.empty()) return {};
  switch (std::toupper(static_cast<unsigned char>(field.TypeLetter.view()[0]))) {
    case 'R': return "REALS";
    case 'B': return "BYTES";
    case 'W': return "WORDS";
    case 'S': return "SHORTINTS";
    case 'L': return "LONGINTS";
    case 'I': return "INTEGERS";
    case 'E': return "ENGLISH";
    case 'G': return "STRINGS";
    case 'D': return "DATE";
    case 'T': return "TIME";
    case 'O': return "BOOLEANS";
    default: return {};
  }
}

int DeclaredStringLength(const FieldDef& field) {
  return field.Len >= 1 && field.Len <= 255 ? field.Len : 255;
}

std::string QuoteLiteral(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code < 32) {
      // A control character (a line end, or the Ctrl-Z that ends a source file)
      // cannot stand inside a literal: close it, give the code, open it again.
      out += "'#" + std::to_string(code) + "'";
      continue;
    }
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

std::string ScreenProcName(const GeneratorNames& names) {
  std::string name = "Scn_" + names.DisplayProcName.str();
  if (name.size() > 30) name.resize(30);
  return name;
}

std::string GenerateUnit(const FieldTable& table, const GeneratorNames& names, const ScreenImage& screen) {
  const int count = FieldCount(table);
  Source out;
  WriteHead(out, table, count, names);
  WriteEntryProcedure(out, table, count, names);
  WriteEditProcedure(out, table, count, names);
  WriteDisplayProcedure(out, table, count, names, WantsRecordDefinition(names));
  const char screen_type = names.ScreenType.empty() ? ' ' : names.ScreenType.view()[0];
  if (screen_type == 'W' || screen_type == 'w') WriteScreenProcedure(out, names, screen);
  out.line("Begin");
  out.line("End.");
  return out.take();
}

}  // namespace generator
