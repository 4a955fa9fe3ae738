/*
 * Runs the full-screen dialog in which the slots of a field table are defined, shown and edited.
 * The command saves the screen and opens the form only when a slot is free; the form first asks
 * for a new field, then takes single-key commands until Esc. Each answer goes into the table as
 * soon as its question is left, so cancelling means putting the old slot contents back. New and
 * existing fields share one question loop, which works on the current slot.
 */
#include "generator/field_form.h"

#include <cctype>
#include <charconv>

#include "generator/commands.h"
#include "generator/dialog_frame.h"
#include "generator/screen_access.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"
#include "screenlib/second_script.h"

namespace generator {
namespace {

constexpr std::uint16_t kShowAttr = 2;
constexpr std::uint8_t kNumberType = 2;
constexpr int kQuestions = 10;

// Where each of the ten questions takes its answer.
struct Question {
  std::uint16_t x, y, width;
};
// Index 0 is a filler so that questions count from 1: question 3, the length, is asked at column
// 18, row 7, three cells wide. The positions must match the labels drawn by DrawForm, and
// ShowField repeats those of questions 1 to 4 as literals.
constexpr Question kQuestionAt[kQuestions + 1] = {{0, 0, 0},   {18, 6, 2},  {40, 6, 2},   {18, 7, 3},
                                                  {41, 7, 2},  {36, 13, 1}, {26, 14, 30}, {25, 18, 30},
                                                  {49, 19, 1}, {5, 21, 40}, {5, 22, 40}};

// The longest field the screen holds from the field's column: up to column
// 80 (80 cells where the column itself is off the screen).
int LongestLength(const FieldDef& f) { return f.X >= 1 && f.X <= 80 ? 81 - f.X : 80; }
// At X = 70 the lengths 1 to 11 fit, columns 70 to 80. The 0 of a fresh slot does not fit.
bool LengthFits(const FieldDef& f) { return f.Len >= 1 && f.Len <= LongestLength(f); }

// A longer number is not cut: 7 in width 3 becomes two blanks and a 7, while 123 in width 2 stays
// 123.
std::string RightAligned(long value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The FIELD DEFINITION dialog over one table. The form's own state lives here
// for the time the dialog is open.
class FieldForm {
 public:
  FieldForm(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, int field_x, int field_y)
      : pc_(pc), lib_(lib), table_(table), field_x_(field_x), field_y_(field_y) {}

  void DefineFields() {
    cur_field_ = 1;
    DrawForm();
    NewField();
    for (;;) {
      pc_.console.goto_xy(1, 24);
      const std::uint16_t key = lib_.GetKey();
      if (key == kEsc) break;
      switch (key) {
        case 'E':
        case 'e':
          WriteSeq();
          EditField();
          break;
        case 'N':
        case 'n':
          // Stepping visits free slots as well and wraps from 100 to 1, as P does from 1 to 100.
          cur_field_ = NextSlot(cur_field_);
          ShowField();
          break;
        case 'P':
        case 'p':
          cur_field_ = PrevSlot(cur_field_);
          ShowField();
          break;
        default: break;
      }
    }
  }

 private:
  void DrawForm() {
    static constexpr const char* kRows[] = {"FIELD DEFINITION   F10 = confirm  ESC = cancel",
                                            "Press E to Edit    ESC then N)ext or P)rev   F1 = Help",
                                            nullptr,
                                            " X Location =          Y Location =",
                                            " Len of field:         Decimal Point:",
                                            " Type of varible on screen",
                                            " B = Byte S = Shortint  L = Longint  W = Word   D = Date",
                                            " R = Real E = English Text  I = Integer  T = Time",
                                            " O = Boolean  G = Strings",
                                            "",
                                            " Select above type of variable :",
                                            " Actual variable name:",
                                            " Picture format.",
                                            " A = Uppercase force  9 = Numeric  . = Decimal point",
                                            " X = Anyting   - / $  =",
                                            " Select above format:",
                                            " Is this field will be used for display(Y/N):",
                                            " Enter the prompt line below:",
                                            "",
                                            "",
                                            " Next field key:       Previous field key:",
                                            " Terminate key:        Cancellation key:"};
    pc::Console& con = pc_.console;
    con.clr_scr();
    // The 22 rows land on screen rows 3 to 24 and the bottom edge on 25. A row added or removed
    // above shifts the labels below it away from their answers.
    DrawBox(con, kRows, 2, 57);
  }

  void WriteSeq() {
    pc_.console.goto_xy(1, 2);
    pc_.console.write("Seq#" + RightAligned(cur_field_, 3));
  }

  // Returns a reference, so the caller's assignment changes the slot itself. The default branch
  // serves question 4.
  std::int16_t& NumberMember(FieldDef& f, int question) {
    switch (question) {
      case 1: return f.X;
      case 2: return f.Y;
      case 3: return f.Len;
      default: return f.Dec;
    }
  }

  template <std::size_t N>
  std::uint16_t AskText(int question, PascalString<N>& member, std::string_view picture) {
    const Question& q = kQuestionAt[question];
    // The entry works on a copy, which is stored back whatever key ended it, Cancel included;
    // NewField and EditField undo that.
    screenlib::BoundedString text{static_cast<std::uint8_t>(N), member.str()};
    const std::uint16_t key =
        lib_.getfield(q.x, q.y, kAnswerAttr, q.width, screenlib::STRINGS, picture, text);
    member.assign(text.bytes);
    return key;
  }

  // The ten questions over slot cur_field_. For a new field the numeric texts
  // keep what was typed in them for the whole loop; for an edit each is made
  // afresh from the member, right-aligned in its width, every time it is asked.
  // Returns the key that ended the loop (Confirm or Cancel).
  std::uint16_t AskQuestions(bool new_field) {
    FieldDef& f = table_[cur_field_];
    // The texts of questions 1 to 4 (index 0 unused); six characters hold any
    // 16-bit number.
    std::array<screenlib::BoundedString, 5> numbers;
    for (auto& t : numbers) t.max = 6;
    if (new_field) {
      // Only the position questions get a preset: the coordinates handed to the form.
      numbers[1].assign(RightAligned(field_x_, 2));
      numbers[2].assign(RightAligned(field_y_, 2));
    }
    // Text widths for an edit, index 0 unused. They are separate from the cell widths in
    // kQuestionAt: Dec is formatted 5 wide, as ShowField writes it, though its question is 2 cells
    // wide.
    static constexpr std::size_t kEditWidth[5] = {0, 2, 2, 3, 5};
    int question = 1;
    for (;;) {
      std::uint16_t key = 0;
      if (question <= 4) {
        screenlib::BoundedString& text = numbers[static_cast<std::size_t>(question)];
        std::int16_t& member = NumberMember(f, question);
        if (!new_field) {
          text.assign(RightAligned(member, kEditWidth[question]));
        }
        screenlib::ScreenLib::Inspect(text);
        const Question& q = kQuestionAt[question];
        key = lib_.getfield(q.x, q.y, kAnswerAttr, q.width, kNumberType, "", text);
        // An answer that is not a number stores 0. A new field still offers the typed text when
        // the question comes round again, whereas an edit then shows the stored 0.
        member = AnswerToInt(text.bytes);
      } else {
        switch (question) {
          case 5: key = AskText(5, f.TypeLetter, "A"); break;
          case 6:
            key = AskText(6, f.VarName, "");
            // TextVar has no question of its own, so it is derived again whenever question 6 is
            // left and follows the name.
            f.TextVar.assign(DeriveTextVar(f.VarName.view()));
            break;
          case 7: key = AskText(7, f.Picture, ""); break;
          case 8: key = AskText(8, f.ForDisplay, ""); break;
          case 9: key = AskText(9, f.Prompt1, ""); break;
          default: key = AskText(10, f.Prompt2, ""); break;
        }
      }
      // A length the screen cannot hold is refused when its question is left
      // forward, and a used field is not confirmed with one; Up leaves the
      // question freely, so that the column can be put right first.
      const bool forward = key == kEnter || key == kDown;
      // With X = 75 the limit is 6, so a Len of 10 is refused on Enter or Down at question 3, and
      // on Confirm at any question once the slot has a name. Cancel must pass, or a bad length
      // would trap the user in the form.
      if (key != lib_.Cancel && !LengthFits(f) &&
          ((question == 3 && forward) || (key == lib_.Confirm && f.used()))) {
        ReportOverScreen(lib_, "Len of field must be 1 to " + std::to_string(LongestLength(f)));
        question = 3;
        continue;
      }
      if (key == lib_.Confirm || key == lib_.Cancel) return key;
      // The questions form a ring: forward from 10 leads to 1, and Up from 1 to 10. Other keys ask
      // the same question again.
      if (forward) {
        question = question == kQuestions ? 1 : question + 1;
      } else if (key == kUp) {
        question = question == 1 ? kQuestions : question - 1;
      }
    }
  }

  void NewField() {
    // The slot must exist, because 0 is no valid index; FieldDefinitionCommand has checked this
    // before opening the form.
    cur_field_ = FindField(table_, "");
    WriteSeq();
    // A free slot can still hold other members, so cancelling resets the whole record.
    if (AskQuestions(true) == lib_.Cancel) table_[cur_field_] = FieldDef{};
  }

  void EditField() {
    // Taken before the first question, since the answers overwrite the slot while the loop runs.
    const FieldDef copy = table_[cur_field_];
    if (AskQuestions(false) == lib_.Cancel) table_[cur_field_] = copy;
  }

  template <std::size_t N>
  void ShowText(int question, const PascalString<N>& member) {
    const Question& q = kQuestionAt[question];
    const std::string value = member.str();
    const std::size_t cells = screenlib::script::display_width(value);
    std::string shown = value;
    // The blanks wipe what a longer value of another slot left behind; the gap is counted in
    // display cells, not in bytes.
    if (cells < q.width) shown.append(q.width - cells, ' ');
    lib_.Wrttxt(q.x, q.y, kShowAttr, shown);
  }

  void ShowField() {
    const FieldDef& f = table_[cur_field_];
    pc::Console& con = pc_.console;
    WriteSeq();
    con.goto_xy(18, 6);
    con.write_int(f.X, 2);
    con.goto_xy(40, 6);
    con.write_int(f.Y, 2);
    con.goto_xy(18, 7);
    con.write_int(f.Len, 3);
    con.goto_xy(41, 7);
    con.write_int(f.Dec, 5);
    ShowText(5, f.TypeLetter);
    ShowText(6, f.VarName);
    ShowText(7, f.Picture);
    ShowText(8, f.ForDisplay);
    ShowText(9, f.Prompt1);
    ShowText(10, f.Prompt2);
  }

  pc::Pc& pc_;
  screenlib::ScreenLib& lib_;
  FieldTable& table_;
  int field_x_;
  int field_y_;
  int cur_field_ = 1;
};

}  // namespace

// Item[3].Qty becomes Tx_Item[3].Qty and then Tx_Item3Qty. Later repeats stay, so A.B.C gives
// Tx_AB.C. The cut to 30 comes before the removals, so a long name with brackets ends up shorter
// than 30.
std::string DeriveTextVar(std::string_view var_name) {
  std::string text(var_name.substr(0, 30));
  if (text.find("Tx_") == std::string::npos) {
    text = "Tx_" + text;
    if (text.size() > 30) text.resize(30);
  }
  for (char c : {']', '[', '.'}) {
    const auto at = text.find(c);
    if (at != std::string::npos) text.erase(at, 1);
  }
  return text;
}

std::int16_t AnswerToInt(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what turns 12a into
  // 0 instead of 12. A leading plus sign also gives 0.
  if (error != std::errc{} || end != text.data() + text.size()) return 0;
  if (value < -32768 || value > 32767) return 0;
  return static_cast<std::int16_t>(value);
}

void FieldDefinitionCommand(pc::Pc& pc, screenlib::ScreenLib& lib, FieldTable& table, int field_x,
                            int field_y) {
  // Picture 3 holds the whole screen until the LoadPic below, which both branches reach.
  lib.SavePic(1, 1, 80, 25, 3);
  if (FindField(table, "") == 0) {
    ReportOverScreen(lib, "All 100 fields are defined; no slot is free");
  } else {
    FieldForm(pc, lib, table, field_x, field_y).DefineFields();
  }
  lib.LoadPic(1, 1, 80, 25, 3);
}

}  // namespace generator
