// The window front-end's pure parts: the key events as PC keyboard bytes, the
// blink's phases, the picture's place in the window, the speaker's wave.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontend/sdl/blink.h"
#include "platform/frontend/sdl/pc_key_table.h"
#include "platform/frontend/sdl/picture_fit.h"
#include "platform/frontend/sdl/square_wave.h"
#include "platform/frontend/sdl/video_drivers.h"
#include "platform/frontend/sdl/window_keys.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using Bytes = std::vector<uint8_t>;

// Every key of the enhanced keyboard at its SDL place, with the make code the
// PC keyboard sends for it (set 1); the break is the last byte with bit 7.
struct TableRow {
  SDL_Scancode code;
  // A two-byte row keeps its E0 prefix on the release too, so keypad Enter, E0 1C, lets go as E0
  // 9C.
  Bytes make;
};
// clang-format off
const TableRow kEveryKey[] = {
    {SDL_SCANCODE_ESCAPE, {0x01}}, {SDL_SCANCODE_1, {0x02}}, {SDL_SCANCODE_2, {0x03}}, {SDL_SCANCODE_3, {0x04}},
    {SDL_SCANCODE_4, {0x05}}, {SDL_SCANCODE_5, {0x06}}, {SDL_SCANCODE_6, {0x07}}, {SDL_SCANCODE_7, {0x08}},
    {SDL_SCANCODE_8, {0x09}}, {SDL_SCANCODE_9, {0x0A}}, {SDL_SCANCODE_0, {0x0B}}, {SDL_SCANCODE_MINUS, {0x0C}},
    {SDL_SCANCODE_EQUALS, {0x0D}}, {SDL_SCANCODE_BACKSPACE, {0x0E}}, {SDL_SCANCODE_TAB, {0x0F}},
    {SDL_SCANCODE_Q, {0x10}}, {SDL_SCANCODE_W, {0x11}}, {SDL_SCANCODE_E, {0x12}}, {SDL_SCANCODE_R, {0x13}},
    {SDL_SCANCODE_T, {0x14}}, {SDL_SCANCODE_Y, {0x15}}, {SDL_SCANCODE_U, {0x16}}, {SDL_SCANCODE_I, {0x17}},
    {SDL_SCANCODE_O, {0x18}}, {SDL_SCANCODE_P, {0x19}}, {SDL_SCANCODE_LEFTBRACKET, {0x1A}},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1B}}, {SDL_SCANCODE_RETURN, {0x1C}}, {SDL_SCANCODE_LCTRL, {0x1D}},
    {SDL_SCANCODE_A, {0x1E}}, {SDL_SCANCODE_S, {0x1F}}, {SDL_SCANCODE_D, {0x20}}, {SDL_SCANCODE_F, {0x21}},
    {SDL_SCANCODE_G, {0x22}}, {SDL_SCANCODE_H, {0x23}}, {SDL_SCANCODE_J, {0x24}}, {SDL_SCANCODE_K, {0x25}},
    {SDL_SCANCODE_L, {0x26}}, {SDL_SCANCODE_SEMICOLON, {0x27}}, {SDL_SCANCODE_APOSTROPHE, {0x28}},
    {SDL_SCANCODE_GRAVE, {0x29}}, {SDL_SCANCODE_LSHIFT, {0x2A}}, {SDL_SCANCODE_BACKSLASH, {0x2B}},
    {SDL_SCANCODE_NONUSHASH, {0x2B}}, {SDL_SCANCODE_Z, {0x2C}}, {SDL_SCANCODE_X, {0x2D}},
    {SDL_SCANCODE_C, {0x2E}}, {SDL_SCANCODE_V, {0x2F}}, {SDL_SCANCODE_B, {0x30}}, {SDL_SCANCODE_N, {0x31}},
    {SDL_SCANCODE_M, {0x32}}, {SDL_SCANCODE_COMMA, {0x33}}, {SDL_SCANCODE_PERIOD, {0x34}},
    {SDL_SCANCODE_SLASH, {0x35}}, {SDL_SCANCODE_RSHIFT, {0x36}}, {SDL_SCANCODE_KP_MULTIPLY, {0x37}},
    {SDL_SCANCODE_LALT, {0x38}}, {SDL_SCANCODE_SPACE, {0x39}}, {SDL_SCANCODE_CAPSLOCK, {0x3A}},
    {SDL_SCANCODE_F1, {0x3B}}, {SDL_SCANCODE_F2, {0x3C}}, {SDL_SCANCODE_F3, {0x3D}}, {SDL_SCANCODE_F4, {0x3E}},
    {SDL_SCANCODE_F5, {0x3F}}, {SDL_SCANCODE_F6, {0x40}}, {SDL_SCANCODE_F7, {0x41}}, {SDL_SCANCODE_F8, {0x42}},
    {SDL_SCANCODE_F9, {0x43}}, {SDL_SCANCODE_F10, {0x44}}, {SDL_SCANCODE_NUMLOCKCLEAR, {0x45}},
    {SDL_SCANCODE_SCROLLLOCK, {0x46}}, {SDL_SCANCODE_KP_7, {0x47}}, {SDL_SCANCODE_KP_8, {0x48}},
    {SDL_SCANCODE_KP_9, {0x49}}, {SDL_SCANCODE_KP_MINUS, {0x4A}}, {SDL_SCANCODE_KP_4, {0x4B}},
    {SDL_SCANCODE_KP_5, {0x4C}}, {SDL_SCANCODE_KP_6, {0x4D}}, {SDL_SCANCODE_KP_PLUS, {0x4E}},
    {SDL_SCANCODE_KP_1, {0x4F}}, {SDL_SCANCODE_KP_2, {0x50}}, {SDL_SCANCODE_KP_3, {0x51}},
    {SDL_SCANCODE_KP_0, {0x52}}, {SDL_SCANCODE_KP_PERIOD, {0x53}}, {SDL_SCANCODE_NONUSBACKSLASH, {0x56}},
    {SDL_SCANCODE_F11, {0x57}}, {SDL_SCANCODE_F12, {0x58}},
    {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}}, {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}},
    {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}}, {SDL_SCANCODE_RALT, {0xE0, 0x38}},
    {SDL_SCANCODE_HOME, {0xE0, 0x47}}, {SDL_SCANCODE_UP, {0xE0, 0x48}}, {SDL_SCANCODE_PAGEUP, {0xE0, 0x49}},
    {SDL_SCANCODE_LEFT, {0xE0, 0x4B}}, {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}}, {SDL_SCANCODE_END, {0xE0, 0x4F}},
    {SDL_SCANCODE_DOWN, {0xE0, 0x50}}, {SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}},
    {SDL_SCANCODE_INSERT, {0xE0, 0x52}}, {SDL_SCANCODE_DELETE, {0xE0, 0x53}},
};
// clang-format on

TEST(WindowKeys, EveryKeyOfThePcSendsItsMakeRepeatAndBreak) {
  // Marks the scancodes the table covers, so that the second loop can check the rest. It goes by
  // scancode and not by make code, because two places may share one: BACKSLASH and NONUSHASH both
  // send 2B.
  std::vector<bool> listed(SDL_NUM_SCANCODES, false);
  for (const TableRow& row : kEveryKey) {
    PC_CASE(SDL_GetScancodeName(row.code));
    listed[row.code] = true;
    // Each key gets an object of its own, so nothing one row leaves held or locked can change the
    // bytes of the next.
    WindowKeys keys;
    Bytes out;
    // With no text and no modifiers the key can only be judged by its place, which is what the
    // table lists.
    EXPECT_EQ(keys.key_down(row.code, false, 0, nullptr, out), WindowKeys::Action::none);
    keys.key_down(row.code, true, 0, nullptr, out);
    keys.key_up(row.code, out);
    // The expected stream is the make three times over (press, repeat, release) with bit 7 set on
    // the very last byte: for keypad Enter E0 1C E0 1C E0 9C.
    Bytes expected = row.make;
    expected.insert(expected.end(), row.make.begin(), row.make.end());
    expected.insert(expected.end(), row.make.begin(), row.make.end());
    expected.back() |= 0x80;
    EXPECT_EQ(testing::shown_bytes(out), testing::shown_bytes(expected));
  }
  // Pause and Print Screen have sequences of their own; no other place has a key.
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    auto scancode = static_cast<SDL_Scancode>(code);
    // The two keys skipped here have their bytes checked among the event cases of the next test.
    if (listed[code] || scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_PRINTSCREEN) continue;
    // A scancode the table leaves out must give no key at all, so a key added to
    // pc_key_for_scancode needs a row above as well.
    EXPECT_FALSE(pc_key_for_scancode(scancode).has_value()) << SDL_GetScancodeName(scancode);
  }
}

// One event of the window, in the order they come.
struct Ev {
  // Down and repeat both become a key_down call and differ only in its repeat flag; each of the
  // others has a method of its own.
  enum Kind { down, repeat, up, text, focus_lost } kind;
  SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
  // Read for down and repeat only: a release carries no modifiers, since key_up takes none.
  uint16_t mods = 0;            // SDL's modifier and lock state with the event
  // For down and repeat the text goes in with the key press, as one call, just as the front-end
  // takes the text event off SDL's queue before it calls key_down. Null means the key typed
  // nothing.
  const char* typed = nullptr;  // the text event right after a key, or the text alone
};
Ev down(SDL_Scancode c, uint16_t mods = 0, const char* typed = nullptr) { return {Ev::down, c, mods, typed}; }
Ev again(SDL_Scancode c, uint16_t mods = 0, const char* typed = nullptr) {
  return {Ev::repeat, c, mods, typed};
}
Ev up(SDL_Scancode c) { return {Ev::up, c}; }
Ev text(const char* typed) { return {Ev::text, SDL_SCANCODE_UNKNOWN, 0, typed}; }
Ev focus_lost() { return {Ev::focus_lost}; }

// Each case plays its events through one WindowKeys and gathers all bytes in one vector, so the
// order across events is checked as well as the bytes of each.
TEST(WindowKeys, EventsBecomeTheBytesOfAPcKeyboard) {
  struct Case {
    const char* what;
    std::vector<Ev> events;
    Bytes expected;
    // The PC's Num Lock before the first event. When it differs from KMOD_NUM in a keypad event, a
    // press and release of Num Lock (45 C5) must come before the key, whichever of the two sides
    // is on.
    bool pc_num_lock = false;
  };
  // The longer rows read as follows. AltGr+Q typing @: right Alt goes down (E0 38), is let go (E0
  // B8), Shift+2 is typed (2A 03 83 AA), and Alt is pressed again (E0 38) only when F1 comes. An
  // input method's é is number 130: Alt down (38), keypad 1 (4F CF), 3 (51 D1), 0 (52 D2), Alt up
  // (B8). Alt+Print Screen is the single code 54, not the E0 37 of the plain key.
  const Case cases[] = {
      {"Left Shift alone, held",
       {down(SDL_SCANCODE_LSHIFT), again(SDL_SCANCODE_LSHIFT), up(SDL_SCANCODE_LSHIFT)},
       {0x2A, 0x2A, 0xAA}},
      {"Right Ctrl alone", {down(SDL_SCANCODE_RCTRL), up(SDL_SCANCODE_RCTRL)}, {0xE0, 0x1D, 0xE0, 0x9D}},
      {"Caps Lock alone", {down(SDL_SCANCODE_CAPSLOCK), up(SDL_SCANCODE_CAPSLOCK)}, {0x3A, 0xBA}},
      {"a held",
       {down(SDL_SCANCODE_A, 0, "a"), again(SDL_SCANCODE_A, 0, "a"), up(SDL_SCANCODE_A)},
       {0x1E, 0x1E, 0x9E}},
      {"Shift+a",
       {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_A, KMOD_LSHIFT, "A"), up(SDL_SCANCODE_A),
        up(SDL_SCANCODE_LSHIFT)},
       {0x2A, 0x1E, 0x9E, 0xAA}},
      {"Ctrl+c, which types no text",
       {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_C, KMOD_LCTRL), up(SDL_SCANCODE_C),
        up(SDL_SCANCODE_LCTRL)},
       {0x1D, 0x2E, 0xAE, 0x9D}},
      {"Alt+x",
       {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_X, KMOD_LALT, "x"), up(SDL_SCANCODE_X),
        up(SDL_SCANCODE_LALT)},
       {0x38, 0x2D, 0xAD, 0xB8}},
      {"Pause: all at the press, never repeated",
       {down(SDL_SCANCODE_PAUSE), again(SDL_SCANCODE_PAUSE), up(SDL_SCANCODE_PAUSE)},
       {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
      {"Ctrl+Pause is Break",
       {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_PAUSE, KMOD_LCTRL), up(SDL_SCANCODE_PAUSE),
        up(SDL_SCANCODE_LCTRL)},
       {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
      {"Print Screen",
       {down(SDL_SCANCODE_PRINTSCREEN), again(SDL_SCANCODE_PRINTSCREEN), up(SDL_SCANCODE_PRINTSCREEN)},
       {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
      {"Shift+Print Screen",
       {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT), up(SDL_SCANCODE_PRINTSCREEN),
        up(SDL_SCANCODE_LSHIFT)},
       {0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xAA}},
      {"Alt+Print Screen is SysReq",
       {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_PRINTSCREEN, KMOD_LALT), up(SDL_SCANCODE_PRINTSCREEN),
        up(SDL_SCANCODE_LALT)},
       {0x38, 0x54, 0xD4, 0xB8}},
      {"keypad 4, Num Lock off on both", {down(SDL_SCANCODE_KP_4), up(SDL_SCANCODE_KP_4)}, {0x4B, 0xCB}},
      {"keypad 4, the host's Num Lock on: the PC's follows",
       {down(SDL_SCANCODE_KP_4, KMOD_NUM, "4"), up(SDL_SCANCODE_KP_4)},
       {0x45, 0xC5, 0x4B, 0xCB}},
      {"keypad 4, the PC's Num Lock on and the host's off",
       {down(SDL_SCANCODE_KP_4), up(SDL_SCANCODE_KP_4)},
       {0x45, 0xC5, 0x4B, 0xCB},
       true},
      {"a letter under the host's Caps Lock",
       {down(SDL_SCANCODE_A, KMOD_CAPS, "A"), up(SDL_SCANCODE_A)},
       {0x3A, 0xBA, 0x1E, 0x9E}},
      {"Alt held over keypad 4 (morekeys)",
       {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_KP_4, KMOD_LALT), up(SDL_SCANCODE_KP_4),
        up(SDL_SCANCODE_LALT)},
       {0x38, 0x4B, 0xCB, 0xB8}},
      {"another layout's character: the key left of T types z",
       {down(SDL_SCANCODE_Y, 0, "z"), up(SDL_SCANCODE_Y)},
       {0x2C, 0xAC}},
      {"a character with Shift on the PC",
       {down(SDL_SCANCODE_7, KMOD_LSHIFT, "/"), up(SDL_SCANCODE_7)},
       {0x35, 0xB5}},
      {"AltGr: its modifier let go for the character, pressed again for the next key",
       {down(SDL_SCANCODE_RALT), down(SDL_SCANCODE_Q, KMOD_RALT, "@"), up(SDL_SCANCODE_Q),
        down(SDL_SCANCODE_F1, KMOD_RALT), up(SDL_SCANCODE_F1), up(SDL_SCANCODE_RALT)},
       {0xE0, 0x38, 0xE0, 0xB8, 0x2A, 0x03, 0x83, 0xAA, 0xE0, 0x38, 0x3B, 0xBB, 0xE0, 0xB8}},
      {"text of an input method: Alt and its code page 437 number",
       {text("\xC3\xA9")},  // é, 130
       {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x52, 0xD2, 0xB8}},
      {"text code page 437 has not is dropped", {text("\xE2\x82\xAC")}, {}},  // €
      {"a key with text the PC has no key for",
       {down(SDL_SCANCODE_APOSTROPHE, 0, "\xC3\xA4"), up(SDL_SCANCODE_APOSTROPHE)},
       {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x50, 0xD0, 0xB8}},  // ä, 132
      {"focus lost: every held key comes up",
       {down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_RCTRL), down(SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_RCTRL),
        focus_lost(), up(SDL_SCANCODE_A), up(SDL_SCANCODE_LSHIFT)},
       {0x2A, 0xE0, 0x1D, 0x1E, 0x9E, 0xAA, 0xE0, 0x9D}},
      {"focus lost while Print Screen is down",
       {down(SDL_SCANCODE_PRINTSCREEN), focus_lost()},
       {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
      {"a key the PC has not", {down(SDL_SCANCODE_LGUI), up(SDL_SCANCODE_LGUI)}, {}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    WindowKeys keys;
    // The PC's locks must be known before the first key, because key_down compares them with the
    // host's; Caps Lock starts off in every case.
    keys.set_pc_locks(false, c.pc_num_lock);
    Bytes out;
    for (const Ev& e : c.events) {
      switch (e.kind) {
        case Ev::down:
        // The action is none throughout, since no case here has Enter under Alt.
        case Ev::repeat:
          EXPECT_EQ(keys.key_down(e.code, e.kind == Ev::repeat, e.mods, e.typed, out),
                    WindowKeys::Action::none);
          break;
        // Only the scancode arrives here, yet the release must match what the press sent: the Y
        // key that typed z went down as 2C and has to come up as AC, not as the break of Y's own
        // place.
        case Ev::up: keys.key_up(e.code, out); break;
        case Ev::text: keys.text(e.typed, out); break;
        // The held keys come up as A, left Shift, right Ctrl (9E AA E0 9D), which is not the order
        // they were pressed in. The releases that arrive afterwards must add no bytes, or the PC
        // would see keys let go twice.
        case Ev::focus_lost: keys.focus_lost(out); break;
      }
    }
    // An empty expectation is a check too: the euro sign and the LGUI key must leave no stray byte
    // behind.
    EXPECT_EQ(testing::shown_bytes(out), testing::shown_bytes(c.expected));
  }
}

TEST(WindowKeys, AltEnterIsTheWindowsOwnKey) {
  for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
    PC_CASE(SDL_GetScancodeName(enter));
    WindowKeys keys;
    Bytes out;
    keys.key_down(SDL_SCANCODE_LALT, false, 0, nullptr, out);
    // Only the first press toggles; the repeat on the next line gives none, so holding the keys
    // does not flip the window back and forth.
    EXPECT_EQ(keys.key_down(enter, false, KMOD_LALT, nullptr, out), WindowKeys::Action::toggle_fullscreen);
    EXPECT_EQ(keys.key_down(enter, true, KMOD_LALT, nullptr, out), WindowKeys::Action::none);
    // The PC never saw this Enter go down, so its release must send nothing either.
    keys.key_up(enter, out);
    keys.key_up(SDL_SCANCODE_LALT, out);
    // Enter without Alt is the PC's again.
    keys.key_down(enter, false, 0, nullptr, out);
    // Just Alt's own press and release remain of the whole combination; the Enter pressed
    // afterwards adds 1C for Return or E0 1C for the keypad's.
    Bytes expected = {0x38, 0xB8};
    for (uint8_t b : make_bytes(*pc_key_for_scancode(enter))) expected.push_back(b);
    EXPECT_EQ(testing::shown_bytes(out), testing::shown_bytes(expected));
  }
}

TEST(Blink, CharactersAtAboutTwoHertzTheCursorTwiceAsFast) {
  struct Case {
    uint64_t us;
    bool characters_on, cursor_on;
    // Strictly later than the time asked about: at 133,334, itself a change, the answer is already
    // 266,667.
    uint64_t next_change_us;
  };
  // The phase moves in steps of 400,000/3 us, and each change falls on the first whole microsecond
  // at or after its step: 133,333.3 becomes 133,334. The cursor flips at every step and the
  // characters at every second one, so the pattern repeats after four. At 60,000,000 us 450 steps
  // have passed, 2 beyond a multiple of four: characters off, cursor on. The late time also shows
  // that rounding does not add up.
  const Case cases[] = {
      {0, true, true, 133'334},
      {133'333, true, true, 133'334},
      {133'334, true, false, 266'667},
      {266'667, false, true, 400'000},
      {400'000, false, false, 533'334},
      {533'334, true, true, 666'667},
      {60'000'000, false, true, 60'133'334},
  };
  for (const Case& c : cases) {
    PC_CASE(c.us);
    BlinkPhase phase = blink_phase_at(c.us);
    EXPECT_EQ(phase.characters_on, c.characters_on);
    EXPECT_EQ(phase.cursor_on, c.cursor_on);
    EXPECT_EQ(next_blink_change_us(c.us), c.next_change_us);
  }
}

TEST(PictureFit, TheMonitorsFourByThreeLetterboxedAndScaledWhole) {
  struct RectCase {
    int w, h;
    PixelRect rect;
  };
  // The largest 4:3 area is centred and fractions are dropped. In 1920x1080 the height limits it:
  // 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 on the left. In 800x800 the width does:
  // 600 high, 100 above. A 1x1 window leaves a height of 0, so callers can get an empty rectangle.
  const RectCase rects[] = {
      {720, 540, {0, 0, 720, 540}},   {1920, 1080, {240, 0, 1440, 1080}},
      {800, 800, {0, 100, 800, 600}}, {721, 540, {0, 0, 720, 540}},
      {1, 1, {0, 0, 1, 0}},           {0, 10, {0, 0, 0, 0}},
  };
  for (const RectCase& c : rects) {
    PC_CASE(c.w, c.h);
    EXPECT_EQ(monitor_rect(c.w, c.h), c.rect);
  }
  struct SizeCase {
    int picture_width, usable_w, usable_h;
    WindowSize size;
  };
  // The last number is the whole scale, and the height is three quarters of the scaled width. A
  // 720 picture doubled is 1440 wide, too much for 1280, so it stays at 1. Width may fit exactly
  // (640 doubled in 1280), but height may not: doubled to 1440x1080 on 1080 usable lines, the
  // answer is still 1. The scale never goes below 1, even where 600x400 cannot hold the picture.
  const SizeCase sizes[] = {
      {720, 1280, 1024, {720, 540, 1}},   {640, 1280, 1024, {1280, 960, 2}},
      {720, 1920, 1200, {1440, 1080, 2}}, {720, 1920, 1080, {720, 540, 1}},
      {640, 3840, 2160, {2560, 1920, 4}}, {720, 600, 400, {720, 540, 1}},
  };
  for (const SizeCase& c : sizes) {
    PC_CASE(c.picture_width, c.usable_w, c.usable_h);
    EXPECT_EQ(opening_window_size(c.picture_width, c.usable_w, c.usable_h), c.size);
  }
}

// Nearest-neighbour scaling shows picture pixel p at every output pixel x with
// floor((x + 0.5) * pixels / length) == p; the pixel chosen for reading is one
// of them, and not the first or last of a run longer than two.
TEST(PictureFit, TheOutputPixelChosenShowsThePicturePixel) {
  // The first pair is spelled out because the bare braces after it take their type from it.
  for (auto [pixels, length] : {std::pair{400, 540}, {720, 720}, {200, 480}, {350, 1080}, {640, 1440}}) {
    PC_CASE(pixels, length);
    for (int p = 0; p < pixels; ++p) {
      int x = output_pixel_of(p, pixels, length);
      // The formula above in whole numbers, both sides of the fraction doubled to lose the half.
      // For 400 pixels on 540, x = 1 gives 1200 / 1080 = 1 and x = 2 gives 2000 / 1080 = 1, so
      // either may stand for pixel 1.
      ASSERT_EQ((2 * x + 1) * pixels / (2 * length), p) << "pixel " << p;
    }
  }
}

TEST(SquareWave, KeepsItsFrequencyExactlyAndItsPhaseAcrossBuffers) {
  constexpr int kRate = 48'000;
  // The same tone is made twice, once in a single buffer and once in many, so any phase lost
  // between two fill calls shows as a difference.
  SquareWave whole(kRate, 1000);
  SquareWave pieces(kRate, 1000);
  whole.set_frequency(440);
  pieces.set_frequency(440);
  std::vector<int16_t> a(static_cast<size_t>(kRate) * 10);
  std::vector<int16_t> b(a.size());
  whole.fill(a);
  // The pieces are 1, 14, 27 samples long and so on, wrapping at 997, so their ends fall at many
  // different places in a period of about 109 samples. The step adds the old piece before
  // computing the next, and the min keeps the last one inside the buffer.
  for (size_t at = 0, piece = 1; at < b.size(); at += piece, piece = piece % 997 + 13)
    pieces.fill(std::span<int16_t>(b).subspan(at, std::min(piece, b.size() - at)));
  EXPECT_EQ(a, b);
  // Ten seconds of 440 Hz: 4400 periods, two level changes each; the first
  // sample begins a period.
  int changes = 0;
  // Counting starts at the second sample, so the rise that begins the first period is left out:
  // 4400 * 2 - 1 = 8799.
  for (size_t i = 1; i < a.size(); ++i) changes += a[i] != a[i - 1];
  EXPECT_EQ(changes, 8799);
  EXPECT_EQ(a[0], 1000);
  // A tone has two levels and nothing between; a zero here would be a gap of silence.
  for (int16_t s : a) ASSERT_TRUE(s == 1000 || s == -1000);
}

TEST(SquareWave, SilenceAndToneOutOfReachAreTheZeroLine) {
  // 24,000 is exactly half the rate and already silent, because set_frequency asks for twice the
  // tone to be strictly below the rate.
  for (uint32_t hz : {0u, 24'000u, 1'193'182u}) {
    PC_CASE(hz);
    SquareWave wave(48'000, 1000);
    wave.set_frequency(hz);
    // Filled with 7 beforehand, so the test passes only if fill writes the zeros itself and does
    // not just leave the buffer alone.
    std::vector<int16_t> samples(480, 7);
    wave.fill(samples);
    EXPECT_EQ(samples, std::vector<int16_t>(480, 0));
  }
}

TEST(VideoDrivers, OnlyDriversThatShowAWindowAreTried) {
  // The names are in the order SDL would list them, and the result must keep that order;
  // offscreen, dummy and evdev must drop out whatever the environment.
  const std::vector<std::string> sdl_list = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
  struct Case {
    DisplayEnvironment env;
    const char* tried;
  };
  // Only Wayland depends on the environment here: a runtime directory is enough for it, and so is
  // a full socket path in wayland_display. x11 stays in the list even with an empty display.
  const Case cases[] = {
      {{":0", "", "/run/user/1000"}, "x11,wayland,KMSDRM"},
      // Without XDG_RUNTIME_DIR Wayland's library finds no socket, and says so.
      {{"", "", ""}, "x11,KMSDRM"},
      {{"", "/run/wl/wayland-1", ""}, "x11,wayland,KMSDRM"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.env.display, c.env.wayland_display, c.env.runtime_dir);
    EXPECT_EQ(shown_video_drivers(sdl_list, c.env), c.tried);
  }
  // An empty string is how init_video learns that nothing can show a window; it then reports the
  // reason without starting SDL.
  EXPECT_EQ(shown_video_drivers({"offscreen", "dummy"}, {}), "");
}

}  // namespace
}  // namespace pc
