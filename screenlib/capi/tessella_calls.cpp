// The screen runtime library's routines behind the C interface.
#include <algorithm>
#include <cstring>

#include "screenlib/capi/session.h"

using tessella_capi::bytes_of;
using tessella_capi::guarded;
using tessella_capi::PascalSession;

namespace {

// A Pascal string variable: `text` holds `declared_max` bytes, `*text_len` of
// them in use. A length above the declared maximum is not trusted beyond it.
screenlib::BoundedString string_variable(const uint8_t* text, const uint8_t* text_len, uint8_t declared_max) {
  screenlib::BoundedString s;
  // The maximum travels with the value, so that store_string_variable can apply the same limit on
  // the way back.
  s.max = declared_max;
  // A length byte of 12 on a variable declared for 8 takes 8 characters.
  uint8_t n = std::min(*text_len, declared_max);
  s.bytes.assign(reinterpret_cast<const char*>(text), n);
  return s;
}

// Writes the characters and the new length into the caller's two separate places. Bytes beyond the
// new length keep their old contents, so only the length tells where the value ends.
void store_string_variable(const screenlib::BoundedString& s, uint8_t* text, uint8_t* text_len) {
  // The library may have changed `bytes` since the value was read, so the limit is applied again
  // before anything reaches the caller's buffer.
  size_t n = std::min<size_t>(s.bytes.size(), s.max);
  std::memcpy(text, s.bytes.data(), n);
  *text_len = static_cast<uint8_t>(n);
}

}  // namespace

extern "C" {

uint16_t tessella_confirm(void) {
  return guarded([](PascalSession& s) { return s.lib->Confirm; });
}
uint16_t tessella_cancel(void) {
  return guarded([](PascalSession& s) { return s.lib->Cancel; });
}
uint8_t tessella_keymap_on(void) {
  return guarded([](PascalSession& s) { return static_cast<uint8_t>(s.lib->KeyMapOn ? 1 : 0); });
}
// All three values are replaced together; a caller that wants to change one must pass the present
// values of the other two.
void tessella_set_keys(uint16_t confirm, uint16_t cancel, uint8_t keymap_on) {
  guarded([&](PascalSession& s) {
    s.lib->Confirm = confirm;
    s.lib->Cancel = cancel;
    s.lib->KeyMapOn = keymap_on != 0;
  });
}

uint16_t tessella_getfield(uint16_t x, uint16_t y, uint16_t attr, uint16_t len, uint8_t type,
                           const uint8_t* picture, uint32_t picture_len, uint8_t* text, uint8_t* text_len,
                           uint8_t declared_max) {
  return guarded([&](PascalSession& s) {
    // The edit works on a copy. If the program ends inside getfield, the exception skips the store
    // below and the caller's variable still holds its old text when the exit procedures run.
    screenlib::BoundedString value = string_variable(text, text_len, declared_max);
    uint16_t key = s.lib->getfield(x, y, attr, len, type, bytes_of(picture, picture_len), value);
    store_string_variable(value, text, text_len);
    return key;
  });
}

void tessella_inspect(uint8_t* text, uint8_t* text_len) {
  guarded([&](PascalSession&) {
    // No declared maximum comes with this call, so 255 is used, the most a length byte can
    // express. The store may therefore write up to 255 bytes, if Inspect returns that many.
    screenlib::BoundedString value = string_variable(text, text_len, 255);
    screenlib::ScreenLib::Inspect(value);
    store_string_variable(value, text, text_len);
  });
}

uint32_t tessella_space(uint32_t n, uint8_t* out, uint32_t capacity) {
  return guarded([&](PascalSession&) {
    // Limited before the cast, since a plain conversion to 16 bits would wrap: 65537 would ask for
    // 1 blank instead of 65535.
    std::string blanks = screenlib::ScreenLib::Space(static_cast<uint16_t>(std::min<uint32_t>(n, 0xFFFF)));
    // The second limit is the caller's buffer: with a capacity of 80, a request for 100 stores at
    // most 80. The returned count is the only sign of the cut, as no terminator is written.
    auto count = static_cast<uint32_t>(std::min<size_t>(blanks.size(), capacity));
    std::memcpy(out, blanks.data(), count);
    return count;
  });
}

// The cell, page and scroll calls hand their 16-bit coordinates and attributes on unchanged; any
// range rules are those of ScreenLib.
void tessella_wrttxt(uint16_t x, uint16_t y, uint16_t attr, const uint8_t* text, uint32_t len) {
  guarded([&](PascalSession& s) { s.lib->Wrttxt(x, y, attr, bytes_of(text, len)); });
}
void tessella_wrtchr(uint16_t x, uint16_t y, uint16_t attr, uint16_t ch) {
  guarded([&](PascalSession& s) { s.lib->Wrtchr(x, y, attr, ch); });
}
void tessella_wrtatr(uint16_t x, uint16_t y, uint16_t attr, uint16_t n) {
  guarded([&](PascalSession& s) { s.lib->Wrtatr(x, y, attr, n); });
}
void tessella_savepic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page) {
  guarded([&](PascalSession& s) { s.lib->SavePic(x1, y1, x2, y2, page); });
}
void tessella_loadpic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page) {
  guarded([&](PascalSession& s) { s.lib->LoadPic(x1, y1, x2, y2, page); });
}
void tessella_putscreen(const uint8_t* image) {
  guarded([&](PascalSession& s) { s.lib->PutScreen(image); });
}
void tessella_scroll(uint16_t dir, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t lines,
                     uint16_t attr) {
  guarded([&](PascalSession& s) { s.lib->Scroll(dir, x1, y1, x2, y2, lines, attr); });
}

// The screen file calls that return nothing cannot report a failure themselves; the caller asks
// tessella_pc_io_result afterwards, which also clears the status.
void tessella_save_scn(const uint8_t* name, uint32_t len) {
  guarded([&](PascalSession& s) { s.lib->SAVE_SCN(bytes_of(name, len)); });
}
void tessella_load_scn(const uint8_t* name, uint32_t len) {
  guarded([&](PascalSession& s) { s.lib->LOAD_SCN(bytes_of(name, len)); });
}
void tessella_savetxt(const uint8_t* name, uint32_t len) {
  guarded([&](PascalSession& s) { s.lib->SAVETXT(bytes_of(name, len)); });
}
void tessella_showtxt(const uint8_t* name, uint32_t len, uint16_t attr) {
  guarded([&](PascalSession& s) { s.lib->ShowTxt(bytes_of(name, len), attr); });
}
// Turns the C++ bool into exactly 0 or 1, so that a Pascal caller can compare the byte directly.
uint8_t tessella_fileexist(const uint8_t* name, uint32_t len) {
  return guarded(
      [&](PascalSession& s) { return static_cast<uint8_t>(s.lib->FileExist(bytes_of(name, len)) ? 1 : 0); });
}

uint16_t tessella_bioskey(uint16_t fn) {
  return guarded([&](PascalSession& s) { return s.lib->BiosKey(fn); });
}
uint16_t tessella_getkey(void) {
  return guarded([](PascalSession& s) { return s.lib->GetKey(); });
}
// No key comes back if the program ends during the wait: guarded catches the exception and does
// not return.
uint16_t tessella_waitkey(void) {
  return guarded([](PascalSession& s) { return s.lib->WaitKey(); });
}
void tessella_showstatus(void) {
  guarded([](PascalSession& s) { s.lib->ShowStatus(); });
}
void tessella_reporterror(const uint8_t* msg, uint32_t len) {
  guarded([&](PascalSession& s) { s.lib->ReportError(bytes_of(msg, len)); });
}
void tessella_cursorsize(uint16_t first, uint16_t last) {
  guarded([&](PascalSession& s) { s.lib->CursorSize(first, last); });
}
void tessella_cursoron(void) {
  guarded([](PascalSession& s) { s.lib->CursorOn(); });
}
void tessella_cursoroff(void) {
  guarded([](PascalSession& s) { s.lib->CursorOff(); });
}
void tessella_tone(uint16_t hz, uint16_t ms) {
  guarded([&](PascalSession& s) { s.lib->Tone(hz, ms); });
}
// Even a call without arguments or result goes through guarded, because an exception from the
// library must not unwind into Pascal frames.
void tessella_doublebeep(void) {
  guarded([](PascalSession& s) { s.lib->DoubleBeep(); });
}

}  // extern "C"
