#include <algorithm>

#include "platform/pc.h"
#include "screenlib/field_rules.h"
#include "screenlib/key_codes.h"
#include "screenlib/screenlib.h"
#include "screenlib/second_script.h"

namespace screenlib {
namespace {

bool ends_edit(uint16_t k) {
  switch (k) {
    case key::kTab:
    case key::kEnter:
    case key::kEsc:
    case key::kUp:
    case key::kDown:
    case key::kCtrlE:
    case key::kCtrlX:
    case key::kCtrlLeft:
    case key::kCtrlRight:
    case key::kCtrlEnd:
    case key::kCtrlHome: return true;
    default: return k >= key::kF1 && k <= key::kF10;
  }
}

uint8_t byte_at(const std::string& s, int pos) {
  return static_cast<uint8_t>(s[static_cast<size_t>(pos - 1)]);
}

void trim_trailing_blanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// One call of getfield: the edit buffer, the position in it (1-based) and the
// cursor's column, which differ once combining characters are present.
//
// Invariants: the buffer never holds more than len characters; every write to
// the field's row stays within the field's cells x .. x + len - 1, which lie on
// the screen, but for the blank that a mark filling the field writes in the
// cell right of it (where that cell is on the screen); marks go to the rows
// above and below only where those rows exist.
class FieldEdit {
 public:
  FieldEdit(ScreenLib& lib, int x, int y, uint8_t attr, int len, uint8_t type, std::string pic)
      : lib_(lib), x_(x), y_(y), attr_(attr), len_(len), type_(type), pic_(std::move(pic)) {}

  uint16_t run(BoundedString& s);

 private:
  bool has_pic() const { return !pic_.empty(); }
  bool plain_text() const { return type_ == STRINGS && !has_pic(); }
  bool inside() const { return pos_ >= 1 && pos_ <= len_; }
  int size() const { return static_cast<int>(buf_.size()); }

  void beep() { lib_.Tone(1000, 300); }
  void place_cursor();
  // Writes text on the field's row from `col`, cut at the field's last cell.
  void write_row(int col, std::string_view text);
  void write_mark(int col, int row, uint8_t ch);
  void show_whole();
  void step_over_literals(bool backward);

  void act(uint16_t k);
  void move_right();
  void move_left();
  void go_end();
  void backspace();
  void delete_at_cursor();
  void restore();
  void clear();
  void type_char(uint8_t ch, uint16_t k);
  void type_number(uint8_t ch);
  void type_text(uint8_t ch);
  // Puts `ch` at the cursor, inserted or over the cell there as the insert
  // mode says, and shows what changed; the cursor stays where it was.
  void put_at_cursor(uint8_t ch);
  void type_mark(uint8_t m);
  void backspace_mark();

  ScreenLib& lib_;
  int x_, y_;
  uint8_t attr_;
  int len_;
  uint8_t type_;
  std::string pic_;
  std::string buf_;
  std::string entry_value_;
  int pos_ = 1;
  int col_ = 1;
  uint16_t end_key_ = 0;
};

void FieldEdit::place_cursor() {
  pc::Registers regs;
  regs.set_ah(0x02);
  regs.set_bh(0);
  regs.set_dh(static_cast<uint8_t>(y_ - 1));
  regs.set_dl(static_cast<uint8_t>(std::clamp(col_, 1, 80) - 1));
  lib_.machine().intr(pc::vec::kVideoService, regs);
}

void FieldEdit::write_row(int col, std::string_view text) {
  int last = x_ + len_ - 1;
  if (col < x_) {
    size_t skip = static_cast<size_t>(x_ - col);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    col = x_;
  }
  if (col > last) return;
  text = text.substr(0, static_cast<size_t>(last - col + 1));
  lib_.Wrttxt(static_cast<uint16_t>(col), static_cast<uint16_t>(y_), attr_, text);
}

void FieldEdit::write_mark(int col, int row, uint8_t ch) {
  if (row < 1 || row > 25 || col < 1 || col > 80) return;
  lib_.Wrtchr(static_cast<uint16_t>(col), static_cast<uint16_t>(row), attr_, ch);
}

void FieldEdit::show_whole() {
  size_t shown = plain_text() ? script::display_width(buf_) : buf_.size();
  write_row(x_,
            buf_ + std::string(static_cast<size_t>(len_) - std::min(shown, static_cast<size_t>(len_)), ' '));
}

void FieldEdit::step_over_literals(bool backward) {
  if (!has_pic()) return;
  while (inside() && !rules::is_placeholder(static_cast<uint8_t>(pic_[static_cast<size_t>(pos_ - 1)]))) {
    pos_ += backward ? -1 : 1;
    col_ += backward ? -1 : 1;
  }
}

uint16_t FieldEdit::run(BoundedString& s) {
  std::string value = s.bytes;
  if (type_ == BOOLEANS) value = value.empty() ? std::string(" ") : value.substr(0, 1);
  if (has_pic()) {
    std::string shaped;
    for (int i = 0; i < len_; ++i) {
      char p = pic_[static_cast<size_t>(i)];
      if (!rules::is_placeholder(static_cast<uint8_t>(p)))
        shaped += p;
      else
        shaped += i < static_cast<int>(value.size()) ? value[static_cast<size_t>(i)] : ' ';
    }
    value = shaped;
  }
  if (plain_text()) value = script::normalise(value);
  if (value != s.bytes) s.assign(value);

  // A value longer than the field is edited as its first len characters.
  if (static_cast<int>(value.size()) > len_) value.resize(static_cast<size_t>(len_));
  buf_ = value;
  entry_value_ = value;
  show_whole();

  uint16_t last = lib_.LastKey;
  if (last == key::kLeft || last == key::kCtrlS) {
    pos_ = len_;
    col_ = x_ + len_ - 1 - (has_pic() ? 0 : static_cast<int>(script::combining_count(value)));
    col_ = std::max(col_, x_);
    if (size() == len_)
      while (pos_ > 1 && script::is_combining(byte_at(buf_, pos_))) --pos_;
    step_over_literals(true);
  } else {
    pos_ = 1;
    col_ = x_;
    step_over_literals(false);
  }
  // A picture without a placeholder leaves nowhere to stand: the field is shown
  // and left at once, as if Enter had been typed.
  if (!inside()) end_key_ = 13;

  for (;;) {
    while (end_key_ == 0 && inside()) {
      place_cursor();
      uint16_t k = lib_.WaitKey();
      act(k);
      if (end_key_ == 0 && !inside()) end_key_ = k;
      if (end_key_ == 0) step_over_literals(k == key::kLeft || k == key::kCtrlS || k == key::kEnd);
      if (end_key_ == 0 && !inside()) end_key_ = k;
    }
    bool valid = true;
    if (type_ == DATE && !rules::date_valid(buf_)) {
      lib_.ReportError("Invalid date");
      valid = false;
    } else if (type_ == TIME && !rules::time_valid(buf_)) {
      lib_.ReportError("Invalid time");
      valid = false;
    }
    if (valid) break;
    pos_ = 1;
    col_ = x_;
    end_key_ = 0;
    step_over_literals(false);
  }

  if (rules::is_number_type(type_))
    write_row(x_, std::string(static_cast<size_t>(std::max(0, len_ - size())), ' ') + buf_);
  s.assign(buf_);
  lib_.LastKey = end_key_;
  lib_.CursorOn();
  return end_key_;
}

void FieldEdit::act(uint16_t k) {
  if (ends_edit(k)) {
    end_key_ = k;
    return;
  }
  switch (k) {
    case key::kRight:
    case key::kCtrlD: move_right(); return;
    case key::kLeft:
    case key::kCtrlS: move_left(); return;
    case key::kHome:
      pos_ = 1;
      col_ = x_;
      return;
    case key::kEnd: go_end(); return;
    case key::kBackspace:
      if (has_pic() || pos_ <= 1)
        beep();
      else
        backspace();
      return;
    case key::kDel:
    case key::kCtrlG:
      if (has_pic())
        beep();
      else
        delete_at_cursor();
      return;
    case key::kCtrlR: restore(); return;
    case key::kCtrlY: clear(); return;
    default: break;
  }
  if (k >= 32 && k <= 255)
    type_char(static_cast<uint8_t>(k), k);
  else
    beep();
}

void FieldEdit::move_right() {
  ++pos_;
  ++col_;
  if (!has_pic())
    while (pos_ <= size() && script::is_combining(byte_at(buf_, pos_))) ++pos_;
}

void FieldEdit::move_left() {
  --pos_;
  --col_;
  if (!has_pic())
    while (pos_ >= 1 && pos_ <= size() && script::is_combining(byte_at(buf_, pos_))) --pos_;
}

void FieldEdit::go_end() {
  pos_ = size() + 1;
  col_ = x_ + (has_pic() ? size() : static_cast<int>(script::display_width(buf_)));
  if (pos_ > len_) {
    pos_ = len_;
    while (pos_ >= 1 && pos_ <= size() && script::is_combining(byte_at(buf_, pos_))) --pos_;
    --col_;
  }
}

void FieldEdit::backspace() {
  if (pos_ - 1 <= size() && script::is_combining(byte_at(buf_, pos_ - 1))) {
    backspace_mark();
    return;
  }
  --col_;
  if (pos_ - 1 <= size()) buf_.erase(static_cast<size_t>(pos_ - 2), 1);
  trim_trailing_blanks(buf_);
  --pos_;
  std::string rest = pos_ <= size() ? buf_.substr(static_cast<size_t>(pos_ - 1)) : std::string();
  write_row(col_, rest + ' ');
}

void FieldEdit::delete_at_cursor() {
  if (pos_ <= size()) {
    size_t at = static_cast<size_t>(pos_ - 1);
    size_t n = 1;
    while (at + n < buf_.size() && script::is_combining(static_cast<uint8_t>(buf_[at + n]))) ++n;
    buf_.erase(at, n);
  }
  trim_trailing_blanks(buf_);
  std::string rest = pos_ <= size() ? buf_.substr(static_cast<size_t>(pos_ - 1)) : std::string();
  write_row(col_, rest + ' ');
}

void FieldEdit::restore() {
  buf_ = entry_value_;
  show_whole();
  if (plain_text()) {
    pos_ = 1;
    col_ = x_;
  }
}

void FieldEdit::clear() {
  if (has_pic()) {
    for (int i = 0; i < size(); ++i)
      if (rules::is_placeholder(static_cast<uint8_t>(pic_[static_cast<size_t>(i)])))
        buf_[static_cast<size_t>(i)] = ' ';
    show_whole();
    return;
  }
  size_t shown = plain_text() ? script::display_width(buf_) : buf_.size();
  write_row(x_, std::string(shown, ' '));
  buf_.clear();
  pos_ = 1;
  col_ = x_;
}

void FieldEdit::type_char(uint8_t ch, uint16_t k) {
  if (lib_.KeyMapOn) ch = script::map_key(ch);
  if (!rules::type_accepts(type_, ch)) {
    beep();
    return;
  }
  if (rules::is_number_type(type_)) {
    type_number(ch);
  } else if (type_ == BOOLEANS) {
    lib_.Wrtchr(static_cast<uint16_t>(x_), static_cast<uint16_t>(y_), attr_, ch);
    buf_.assign(1, static_cast<char>(ch));
    pos_ = len_ + 1;
    end_key_ = k;
  } else if (has_pic()) {
    if (!rules::placeholder_accepts(static_cast<uint8_t>(pic_[static_cast<size_t>(pos_ - 1)]), ch)) {
      beep();
      return;
    }
    if (size() < pos_) buf_.resize(static_cast<size_t>(pos_), ' ');
    buf_[static_cast<size_t>(pos_ - 1)] = static_cast<char>(ch);
    lib_.Wrtchr(static_cast<uint16_t>(col_), static_cast<uint16_t>(y_), attr_, ch);
    ++pos_;
    ++col_;
  } else if (script::is_combining(ch)) {
    type_mark(ch);
  } else {
    type_text(ch);
  }
}

void FieldEdit::type_number(uint8_t ch) {
  bool starts_minus = !buf_.empty() && buf_[0] == '-';
  bool ok;
  if (ch == '-')
    ok = pos_ == 1 && (!starts_minus || !lib_.InsertOn);
  else
    ok = !(lib_.InsertOn && pos_ == 1 && starts_minus);
  if (!ok || pos_ > size() + 1) {
    beep();
    return;
  }
  size_t point = buf_.find('.');
  if (ch == '.' && point != std::string::npos) {
    // The point moves to the cursor: what stands between them is dropped.
    size_t at = static_cast<size_t>(pos_ - 1);
    if (point > at) buf_.erase(at, point - at);
    show_whole();
  } else {
    put_at_cursor(ch);
  }
  ++pos_;
  ++col_;
}

void FieldEdit::put_at_cursor(uint8_t ch) {
  if (lib_.InsertOn) {
    buf_.insert(static_cast<size_t>(pos_ - 1), 1, static_cast<char>(ch));
    if (size() > len_) buf_.resize(static_cast<size_t>(len_));
    write_row(col_, std::string_view(buf_).substr(static_cast<size_t>(pos_ - 1)));
  } else {
    if (pos_ <= size())
      buf_[static_cast<size_t>(pos_ - 1)] = static_cast<char>(ch);
    else
      buf_ += static_cast<char>(ch);
    write_row(col_, std::string(1, static_cast<char>(ch)));
  }
}

void FieldEdit::type_text(uint8_t ch) {
  // Cells between the end of the value and the cursor show blanks; the buffer
  // holds those blanks too, so screen and value agree.
  if (size() < pos_ - 1) buf_.resize(static_cast<size_t>(pos_ - 1), ' ');
  if (type_ == STRINGS && script::order_refuses(pos_ > 1, pos_ > 1 ? byte_at(buf_, pos_ - 1) : 0, ch)) {
    beep();
    return;
  }
  put_at_cursor(ch);
  ++pos_;
  while (pos_ <= size() && script::is_combining(byte_at(buf_, pos_))) ++pos_;
  ++col_;
}

void FieldEdit::type_mark(uint8_t m) {
  if (pos_ == 1 || pos_ - 1 > size()) {
    beep();
    return;
  }
  uint8_t p = byte_at(buf_, pos_ - 1);
  if (script::refuses_mark(p)) {
    beep();
    return;
  }
  int c = col_;
  int inserted_at = 0;  // 1-based place of an inserted mark, 0 when none
  if (script::is_below(m)) {
    write_mark(c - 1, y_ + 1, m);
    if (script::is_below(p)) {
      buf_[static_cast<size_t>(pos_ - 2)] = static_cast<char>(m);
    } else if (script::is_above(p) && pos_ > 2 && script::is_below(byte_at(buf_, pos_ - 2))) {
      buf_[static_cast<size_t>(pos_ - 3)] = static_cast<char>(m);
    } else {
      inserted_at = script::is_above(p) ? pos_ - 1 : pos_;
    }
  } else if (script::is_above(p)) {
    uint8_t merged = script::merge(p, m);
    buf_[static_cast<size_t>(pos_ - 2)] = static_cast<char>(merged);
    write_mark(c - 1, y_ - 1, merged);
  } else {
    write_mark(c - 1, y_ - 1, m);
    inserted_at = pos_;
  }
  if (inserted_at == 0) return;
  buf_.insert(static_cast<size_t>(inserted_at - 1), 1, static_cast<char>(m));
  if (size() > len_) buf_.resize(static_cast<size_t>(len_));
  ++pos_;
  if (size() == len_ && inserted_at <= size()) {
    const std::string rest = buf_.substr(static_cast<size_t>(inserted_at - 1));
    write_row(c, rest + ' ');
    // The blank after the rest falls at most one cell past the field; the
    // routine has always written it there, so it is written where that cell
    // is on the screen.
    const int blank_col = c + static_cast<int>(rest.size());
    if (blank_col == x_ + len_ && blank_col <= 80)
      lib_.Wrttxt(static_cast<uint16_t>(blank_col), static_cast<uint16_t>(y_), attr_, " ");
  }
}

void FieldEdit::backspace_mark() {
  uint8_t p = byte_at(buf_, pos_ - 1);
  int c = col_;
  if (script::is_glyph(p)) {
    uint8_t vowel = script::vowel_of(p);
    buf_[static_cast<size_t>(pos_ - 2)] = static_cast<char>(vowel);
    write_mark(c - 1, y_ - 1, vowel);
    return;
  }
  --pos_;
  write_mark(c - 1, script::is_below(p) ? y_ + 1 : y_ - 1, ' ');
  buf_.erase(static_cast<size_t>(pos_ - 1), 1);
}

}  // namespace

uint16_t ScreenLib::getfield(uint16_t x, uint16_t y, uint16_t attr, uint16_t len, uint8_t type,
                             std::string_view picture, BoundedString& s) {
  std::string pic(picture.substr(0, 80));
  CursorSize(1, 11);
  if (type == DATE)
    pic = "99/99/99";
  else if (type == TIME)
    pic = "99:99";
  else if (type < STRINGS || type > 9)
    pic.clear();
  int field_len = type == BOOLEANS ? 1 : len;

  // A field that does not start on the screen is refused as a cancelled edit;
  // one that reaches past column 80 is cut at the end of its row.
  if (x < 1 || x > 80 || y < 1 || y > 25) {
    CursorOn();
    return 27;
  }
  int room = 81 - x;
  if (!pic.empty()) {
    pic.resize(std::min<size_t>(pic.size(), static_cast<size_t>(room)));
    field_len = static_cast<int>(pic.size());
  }
  field_len = std::min(field_len, room);
  if (field_len < 1) {
    CursorOn();
    return 27;
  }
  FieldEdit edit(*this, x, y, static_cast<uint8_t>(attr), field_len, type, std::move(pic));
  return edit.run(s);
}

}  // namespace screenlib
