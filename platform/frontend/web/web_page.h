#pragma once
#include <cstddef>
#include <cstdint>

// What the page (web_page_library.js) does for the web front-end. The waits
// give the browser back its event loop: the program's WebAssembly stack is
// suspended until they end (JavaScript Promise Integration, set up in
// page/module_start.js; in the Asyncify module, Asyncify's unwinding), so the
// program's code stays as it is.
extern "C" {

// One event of the page, oldest first: a key of the keyboard or the touch key
// bar (`code` the key's place as a USB usage number, as SDL numbers its
// scancodes), text without a key (an input method, a paste), the page losing
// the keyboard.
enum WebEventType : int32_t {
  kWebKeyDown = 1,
  kWebKeyUp = 2,
  kWebText = 3,
  kWebFocusLost = 4,
  kWebPaste = 5,
};
struct WebEvent {
  int32_t type;
  int32_t code;
  int32_t repeat;
  int32_t mods;  // SDL's modifier bits: Shift, Caps Lock, Num Lock
  // The text typed with a key or without one, UTF-8, NUL-terminated; a paste's
  // text is fetched on its own (web_page_paste_text).
  char text[64];
};

// The next event into *event; 0 when none waits.
int web_page_next_event(WebEvent* event);
// The text of the paste just taken, into `out` (at most `capacity` bytes);
// its whole length.
size_t web_page_paste_text(char* out, size_t capacity);

// Waits until an event comes or `ms` milliseconds pass, whichever is first.
// `script_done`: the key script has typed everything (what a test waits for).
void web_page_wait(int ms, int script_done);
// Lets the browser draw and handle what has come, then goes on at once.
void web_page_yield();
// The host's sleep: `ms` milliseconds in which the browser has its event loop.
void web_page_sleep(double ms);

// The picture (RGBA, width x height) changed within the rectangle x, y, w, h.
// `phase`: its blink phase, characters on (bit 1) and cursor on (bit 0).
void web_page_show(const uint8_t* rgba, int width, int height, int x, int y, int w, int h, int phase);
// Alt+Enter: the page goes full screen, or back.
void web_page_toggle_fullscreen();
// The speaker sounds at `hz`, 0 for silence.
void web_page_sound(uint32_t hz);
}
