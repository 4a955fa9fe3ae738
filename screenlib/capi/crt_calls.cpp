// The console behind the C interface: what a Pascal program's Crt unit calls, and
// the Output and Input text files it routes through the same screen.
#include <algorithm>
#include <cstring>

#include "screenlib/capi/session.h"

using tessella_capi::bytes_of;
using tessella_capi::guarded;
using tessella_capi::PascalSession;

namespace {

// Call this only inside a guarded body: guarded has already checked that the session exists and
// that its run is present and unfinished.
pc::Console& console_of(PascalSession& s) { return s.run->pc().console; }

// The program keeps its current attribute in its own variable; the console works
// with the value the program holds at the moment of each call.
pc::Console& console_in(PascalSession& s, uint8_t attr) {
  // The attribute stays set after the call, so a later call that takes none, such as
  // tessella_crt_text_attr, reports this value.
  pc::Console& console = console_of(s);
  console.set_text_attr(attr);
  return console;
}

}  // namespace

extern "C" {

uint8_t tessella_crt_text_attr(void) {
  return guarded([](PascalSession& s) { return console_of(s).text_attr(); });
}
// The console gives its normal attribute only by switching to it, so the current one is saved
// first and put back after the reading. Without the second set_text_attr, a mere query would
// change the colour of later output.
uint8_t tessella_crt_norm_attr(void) {
  return guarded([](PascalSession& s) {
    pc::Console& console = console_of(s);
    uint8_t current = console.text_attr();
    console.norm_video();
    uint8_t normal = console.text_attr();
    console.set_text_attr(current);
    return normal;
  });
}
void tessella_crt_clrscr(uint8_t attr) {
  guarded([&](PascalSession& s) { console_in(s, attr).clr_scr(); });
}
void tessella_crt_clreol(uint8_t attr) {
  guarded([&](PascalSession& s) { console_in(s, attr).clr_eol(); });
}
void tessella_crt_gotoxy(int32_t x, int32_t y) {
  guarded([&](PascalSession& s) { console_of(s).goto_xy(x, y); });
}
int32_t tessella_crt_wherex(void) {
  return guarded([](PascalSession& s) { return static_cast<int32_t>(console_of(s).where_x()); });
}
int32_t tessella_crt_wherey(void) {
  return guarded([](PascalSession& s) { return static_cast<int32_t>(console_of(s).where_y()); });
}
void tessella_crt_window(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  guarded([&](PascalSession& s) { console_of(s).window(x1, y1, x2, y2); });
}
void tessella_crt_insline(uint8_t attr) {
  guarded([&](PascalSession& s) { console_in(s, attr).ins_line(); });
}
void tessella_crt_delline(uint8_t attr) {
  guarded([&](PascalSession& s) { console_in(s, attr).del_line(); });
}
// The program's attribute goes in, the console changes it, and the result goes back for the
// program to store in its own variable. A caller that drops the result loses the change, since its
// next call passes the old attribute again.
uint8_t tessella_crt_text_color(uint8_t attr, int32_t colour) {
  return guarded([&](PascalSession& s) {
    // Installed before the change, so that the new colour is combined with the program's attribute
    // and not with one left by an earlier call.
    pc::Console& console = console_in(s, attr);
    console.text_color(colour);
    return console.text_attr();
  });
}
uint8_t tessella_crt_text_background(uint8_t attr, int32_t colour) {
  return guarded([&](PascalSession& s) {
    pc::Console& console = console_in(s, attr);
    console.text_background(colour);
    return console.text_attr();
  });
}
// Follows the same in-and-out pattern as the colour calls, as does tessella_crt_high_video.
uint8_t tessella_crt_low_video(uint8_t attr) {
  return guarded([&](PascalSession& s) {
    pc::Console& console = console_in(s, attr);
    console.low_video();
    return console.text_attr();
  });
}
uint8_t tessella_crt_high_video(uint8_t attr) {
  return guarded([&](PascalSession& s) {
    pc::Console& console = console_in(s, attr);
    console.high_video();
    return console.text_attr();
  });
}
uint8_t tessella_crt_key_pressed(void) {
  return guarded([](PascalSession& s) { return static_cast<uint8_t>(console_of(s).key_pressed() ? 1 : 0); });
}
// When the program ends during the wait, the exception stops in guarded, which ends the process;
// no key value comes back to the caller.
uint8_t tessella_crt_read_key(void) {
  return guarded([](PascalSession& s) { return static_cast<uint8_t>(console_of(s).read_key()); });
}
void tessella_crt_delay(uint32_t ms) {
  guarded([&](PascalSession& s) { console_of(s).delay(ms); });
}
void tessella_crt_sound(uint32_t hz) {
  guarded([&](PascalSession& s) { console_of(s).sound(hz); });
}
void tessella_crt_no_sound(void) {
  guarded([](PascalSession& s) { console_of(s).no_sound(); });
}
uint8_t tessella_crt_check_break(void) {
  return guarded([](PascalSession& s) { return static_cast<uint8_t>(console_of(s).check_break() ? 1 : 0); });
}
void tessella_crt_set_check_break(uint8_t on) {
  // Any nonzero byte counts as on, while tessella_crt_check_break reports exactly 0 or 1.
  guarded([&](PascalSession& s) { console_of(s).set_check_break(on != 0); });
}

void tessella_crt_write(uint8_t attr, const uint8_t* bytes, uint32_t len) {
  // The length alone bounds the text, so zero bytes within it are passed on; a null pointer
  // becomes an empty text whatever `len` says.
  guarded([&](PascalSession& s) { console_in(s, attr).write(bytes_of(bytes, len)); });
}

uint32_t tessella_crt_read_line(uint8_t attr, uint8_t* out, uint32_t capacity) {
  return guarded([&](PascalSession& s) {
    // The line end is added here, so even an empty line hands over two bytes and the caller can
    // tell it from a result of 0.
    std::string line = console_in(s, attr).read_line() + "\r\n";
    // The line end counts towards the capacity: abc makes 5 bytes, and a capacity of 4 stores abc
    // and the CR. What does not fit is dropped with the local string and is not kept for the next
    // call.
    auto count = static_cast<uint32_t>(std::min<size_t>(line.size(), capacity));
    std::memcpy(out, line.data(), count);
    return count;
  });
}

}  // extern "C"
