// Every table of the key decoder held against lists written from the
// terminals' own documentation: xterm's control sequences (its PC-style and
// VT220-style keys and modifier codes), the Linux console's and rxvt's keys,
// the kitty keyboard protocol's key codes, win32-input-mode's key state bits,
// and the well-formed UTF-8 of the Unicode standard. The PC side of each row is
// the make code a PC keyboard sends (set 1), written out, not taken from the
// decoder's names.
#include "platform/frontend/terminal/key_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend/terminal/key_decoder.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::shown;
using testing::shown_bytes;

constexpr Modifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false}, kAlt{false, false, true};

// A documented sequence and the PC key it stands for (no make code: the PC
// keyboard has no such key, and nothing reaches the PC).
struct Documented {
  std::string bytes;
  Bytes make;
  Modifiers mods = kNone;
};

// xterm's control sequences, "PC-Style Function Keys" and "VT220-Style
// Function Keys"; the Linux console's console_codes(4); rxvt's Home and End.
const Documented kLegacyKeys[] = {
    // Cursor keys, normal (DECCKM reset) and application mode.
    {"\x1b[A", {0xE0, 0x48}},
    {"\x1b[B", {0xE0, 0x50}},
    {"\x1b[C", {0xE0, 0x4D}},
    {"\x1b[D", {0xE0, 0x4B}},
    {"\x1bOA", {0xE0, 0x48}},
    {"\x1bOB", {0xE0, 0x50}},
    {"\x1bOC", {0xE0, 0x4D}},
    {"\x1bOD", {0xE0, 0x4B}},
    // Home and End, which xterm counts as cursor keys.
    {"\x1b[H", {0xE0, 0x47}},
    {"\x1b[F", {0xE0, 0x4F}},
    {"\x1bOH", {0xE0, 0x47}},
    {"\x1bOF", {0xE0, 0x4F}},
    // The keypad's 5 (Begin) without Num Lock: xterm's CSI E and SS3 E, the
    // Linux console's CSI G.
    {"\x1b[E", {0x4C}},
    {"\x1bOE", {0x4C}},
    {"\x1b[G", {0x4C}},
    // Shift+Tab (back tab).
    {"\x1b[Z", {0x0F}, kShift},
    // F1-F4: SS3 P-S, CSI P-S where a modifier parameter goes in, and the
    // old CSI 11~-14~.
    {"\x1bOP", {0x3B}},
    {"\x1bOQ", {0x3C}},
    {"\x1bOR", {0x3D}},
    {"\x1bOS", {0x3E}},
    {"\x1b[P", {0x3B}},
    {"\x1b[Q", {0x3C}},
    {"\x1b[R", {0x3D}},
    {"\x1b[S", {0x3E}},
    {"\x1b[11~", {0x3B}},
    {"\x1b[12~", {0x3C}},
    {"\x1b[13~", {0x3D}},
    {"\x1b[14~", {0x3E}},
    // F5-F12.
    {"\x1b[15~", {0x3F}},
    {"\x1b[17~", {0x40}},
    {"\x1b[18~", {0x41}},
    {"\x1b[19~", {0x42}},
    {"\x1b[20~", {0x43}},
    {"\x1b[21~", {0x44}},
    {"\x1b[23~", {0x57}},
    {"\x1b[24~", {0x58}},
    // The application keypad (DECKPAM): Enter, * + - . / and the digits.
    {"\x1bOM", {0xE0, 0x1C}},
    {"\x1bOj", {0x37}},
    {"\x1bOk", {0x4E}},
    {"\x1bOm", {0x4A}},
    {"\x1bOn", {0x53}},
    {"\x1bOo", {0xE0, 0x35}},
    {"\x1bOp", {0x52}},
    {"\x1bOq", {0x4F}},
    {"\x1bOr", {0x50}},
    {"\x1bOs", {0x51}},
    {"\x1bOt", {0x4B}},
    {"\x1bOu", {0x4C}},
    {"\x1bOv", {0x4D}},
    {"\x1bOw", {0x47}},
    {"\x1bOx", {0x48}},
    {"\x1bOy", {0x49}},
    // The editing keypad: Home (Find), Insert, Delete, End (Select), PageUp, PageDown.
    {"\x1b[1~", {0xE0, 0x47}},
    {"\x1b[2~", {0xE0, 0x52}},
    {"\x1b[3~", {0xE0, 0x53}},
    {"\x1b[4~", {0xE0, 0x4F}},
    {"\x1b[5~", {0xE0, 0x49}},
    {"\x1b[6~", {0xE0, 0x51}},
    // rxvt's Home and End.
    {"\x1b[7~", {0xE0, 0x47}},
    {"\x1b[8~", {0xE0, 0x4F}},
    // xterm's Menu key is the VT220's Do (F16): the PC's Application key.
    {"\x1b[29~", {0xE0, 0x5D}},
    // The Linux console's F1-F5.
    {"\x1b[[A", {0x3B}},
    {"\x1b[[B", {0x3C}},
    {"\x1b[[C", {0x3D}},
    {"\x1b[[D", {0x3E}},
    {"\x1b[[E", {0x3F}},
    // Documented keys the PC keyboard does not have: the keypad's Space,
    // Tab, comma and equals, and the VT220's F13-F15 and F17-F20.
    {"\x1bO ", {}},
    {"\x1bOI", {}},
    {"\x1bOl", {}},
    {"\x1bOX", {}},
    {"\x1b[25~", {}},
    {"\x1b[26~", {}},
    {"\x1b[28~", {}},
    {"\x1b[31~", {}},
    {"\x1b[32~", {}},
    {"\x1b[33~", {}},
    {"\x1b[34~", {}},
};

// The make code and modifiers of the one key `bytes` decode to; an empty make
// code when they decode to nothing, and a failure when to anything else.
struct Decoded {
  Bytes make;
  Modifiers mods;
};
Decoded decode(const std::string& bytes, bool kitty_events = false) {
  KeyDecoder d;
  d.set_kitty_events(kitty_events);
  std::vector<TermEvent> events;
  d.feed(bytes, events);
  d.flush(events);
  if (events.empty()) return {};
  EXPECT_EQ(events.size(), 1u) << "one key expected";
  EXPECT_EQ(events[0].kind, TermEvent::Kind::key);
  KeyBytes make = make_code(events[0].key);
  return {Bytes(make.begin(), make.end()), events[0].mods};
}

const Documented* documented(const std::string& bytes) {
  for (const Documented& d : kLegacyKeys) {
    if (d.bytes == bytes) return &d;
  }
  return nullptr;
}

TEST(LegacyKeyTable, EveryDocumentedSequenceGivesItsPcKey) {
  for (const Documented& d : kLegacyKeys) {
    PC_CASE(d.bytes);
    Decoded got = decode(d.bytes);
    EXPECT_EQ(shown_bytes(got.make), shown_bytes(d.make));
    EXPECT_EQ(got.mods, d.mods);
  }
}

TEST(LegacyKeyTable, EveryEntryIsDocumented) {
  for (const KeySequence& entry : legacy_key_table()) {
    PC_CASE(std::string(entry.bytes));
    const Documented* d = documented(std::string(entry.bytes));
    ASSERT_NE(d, nullptr) << "not in the terminals' documentation";
    KeyBytes make = make_code(entry.key);
    EXPECT_EQ(shown_bytes(Bytes(make.begin(), make.end())), shown_bytes(d->make));
    EXPECT_EQ(entry.mods, d->mods);
  }
}

// xterm's modifier codes, as the parameter of a cursor key (CSI 1;m A) and of
// a function key (CSI 15;m ~); Meta (9 and up) has no PC key and adds nothing.
TEST(LegacyKeyTable, ModifierCodesAsXtermDocumentsThem) {
  constexpr Modifiers kShiftAlt{true, false, true}, kShiftCtrl{true, true, false},
      kCtrlAlt{false, true, true}, kAll{true, true, true};
  const std::pair<int, Modifiers> codes[] = {
      {2, kShift},     {3, kAlt},   {4, kShiftAlt},   {5, kCtrl},     {6, kShiftCtrl},
      {7, kCtrlAlt},   {8, kAll},   {9, kNone},       {10, kShift},   {11, kAlt},
      {12, kShiftAlt}, {13, kCtrl}, {14, kShiftCtrl}, {15, kCtrlAlt}, {16, kAll},
  };
  for (const auto& [code, mods] : codes) {
    for (const std::string& form :
         {"\x1b[1;" + std::to_string(code) + "A", "\x1b[15;" + std::to_string(code) + "~"}) {
      PC_CASE(form);
      EXPECT_EQ(decode(form).mods, mods);
    }
  }
}

// The kitty keyboard protocol's functional key codes (CSI code u), and the
// legacy forms it keeps for the others, with event types on.
const Documented kKittyKeys[] = {
    {"\x1b[27u", {0x01}},          {"\x1b[13u", {0x1C}},        {"\x1b[9u", {0x0F}},
    {"\x1b[127u", {0x0E}},         {"\x1b[2~", {0xE0, 0x52}},   {"\x1b[3~", {0xE0, 0x53}},
    {"\x1b[1;1D", {0xE0, 0x4B}},   {"\x1b[1;1C", {0xE0, 0x4D}}, {"\x1b[1;1A", {0xE0, 0x48}},
    {"\x1b[1;1B", {0xE0, 0x50}},   {"\x1b[5~", {0xE0, 0x49}},   {"\x1b[6~", {0xE0, 0x51}},
    {"\x1b[1;1H", {0xE0, 0x47}},   {"\x1b[7~", {0xE0, 0x47}},   {"\x1b[1;1F", {0xE0, 0x4F}},
    {"\x1b[8~", {0xE0, 0x4F}},     {"\x1b[1;1P", {0x3B}},       {"\x1b[1;1Q", {0x3C}},
    {"\x1b[13~", {0x3D}},          {"\x1b[1;1S", {0x3E}},       {"\x1b[15~", {0x3F}},
    {"\x1b[23~", {0x57}},          {"\x1b[24~", {0x58}},        {"\x1b[57358u", {0x3A}},  // CAPS_LOCK
    {"\x1b[57359u", {0x46}},                                                              // SCROLL_LOCK
    {"\x1b[57360u", {0x45}},                                                              // NUM_LOCK
    {"\x1b[57361u", {0xE0, 0x37}},                                                        // PRINT_SCREEN
    {"\x1b[57362u", {}},            // PAUSE: the PC's has a sequence of its own
    {"\x1b[57363u", {0xE0, 0x5D}},  // MENU
    {"\x1b[57376u", {}},            // F13
    {"\x1b[57398u", {}},            // F35
    {"\x1b[57399u", {0x52}},        // KP_0
    {"\x1b[57400u", {0x4F}},       {"\x1b[57401u", {0x50}},     {"\x1b[57402u", {0x51}},
    {"\x1b[57403u", {0x4B}},       {"\x1b[57404u", {0x4C}},     {"\x1b[57405u", {0x4D}},
    {"\x1b[57406u", {0x47}},       {"\x1b[57407u", {0x48}},     {"\x1b[57408u", {0x49}},  // KP_9
    {"\x1b[57409u", {0x53}},                                                              // KP_DECIMAL
    {"\x1b[57410u", {0xE0, 0x35}},                                                        // KP_DIVIDE
    {"\x1b[57411u", {0x37}},                                                              // KP_MULTIPLY
    {"\x1b[57412u", {0x4A}},                                                              // KP_SUBTRACT
    {"\x1b[57413u", {0x4E}},                                                              // KP_ADD
    {"\x1b[57414u", {0xE0, 0x1C}},                                                        // KP_ENTER
    {"\x1b[57415u", {}},                                                                  // KP_EQUAL
    {"\x1b[57416u", {}},                                                                  // KP_SEPARATOR
    {"\x1b[57417u", {0x4B}},                                                              // KP_LEFT
    {"\x1b[57418u", {0x4D}},                                                              // KP_RIGHT
    {"\x1b[57419u", {0x48}},                                                              // KP_UP
    {"\x1b[57420u", {0x50}},                                                              // KP_DOWN
    {"\x1b[57421u", {0x49}},                                                              // KP_PAGE_UP
    {"\x1b[57422u", {0x51}},                                                              // KP_PAGE_DOWN
    {"\x1b[57423u", {0x47}},                                                              // KP_HOME
    {"\x1b[57424u", {0x4F}},                                                              // KP_END
    {"\x1b[57425u", {0x52}},                                                              // KP_INSERT
    {"\x1b[57426u", {0x53}},                                                              // KP_DELETE
    {"\x1b[57427u", {0x4C}},                                                              // KP_BEGIN
    {"\x1b[57427~", {0x4C}},        // KP_BEGIN's other form
    {"\x1b[57428u", {}},            // MEDIA_PLAY
    {"\x1b[57440u", {}},            // MUTE_VOLUME
    {"\x1b[57441u", {0x2A}},        // LEFT_SHIFT
    {"\x1b[57442u", {0x1D}},        // LEFT_CONTROL
    {"\x1b[57443u", {0x38}},        // LEFT_ALT
    {"\x1b[57444u", {0xE0, 0x5B}},  // LEFT_SUPER: the left Windows key
    {"\x1b[57445u", {}},            // LEFT_HYPER
    {"\x1b[57446u", {}},            // LEFT_META
    {"\x1b[57447u", {0x36}},        // RIGHT_SHIFT
    {"\x1b[57448u", {0xE0, 0x1D}},  // RIGHT_CONTROL
    {"\x1b[57449u", {0xE0, 0x38}},  // RIGHT_ALT
    {"\x1b[57450u", {0xE0, 0x5C}},  // RIGHT_SUPER
    {"\x1b[57451u", {}},            // RIGHT_HYPER
    {"\x1b[57452u", {}},            // RIGHT_META
    {"\x1b[57453u", {0xE0, 0x38}},  // ISO_LEVEL3_SHIFT: AltGr, the right Alt
    {"\x1b[57454u", {}},            // ISO_LEVEL5_SHIFT
};

TEST(KittyKeyTable, EveryDocumentedCodeGivesItsPcKey) {
  for (const Documented& d : kKittyKeys) {
    PC_CASE(d.bytes);
    EXPECT_EQ(shown_bytes(decode(d.bytes, true).make), shown_bytes(d.make));
  }
}

TEST(KittyKeyTable, EveryEntryIsDocumented) {
  for (const KittyKeyCode& entry : kitty_key_table()) {
    std::string bytes = "\x1b[" + std::to_string(entry.code) + "u";
    PC_CASE(bytes);
    const Documented* d = nullptr;
    for (const Documented& k : kKittyKeys)
      if (k.bytes == bytes) d = &k;
    ASSERT_NE(d, nullptr) << "not in the kitty protocol's documentation";
    KeyBytes make = make_code(entry.key);
    EXPECT_EQ(shown_bytes(Bytes(make.begin(), make.end())), shown_bytes(d->make));
  }
}

// The control keys numbered by their character, in the kitty protocol's CSI u,
// xterm's formatOtherKeys and its modifyOtherKeys (CSI 27;m;code~). 8 is
// Backspace where the terminal's Backspace sends BS (xterm's backarrowKey).
TEST(ControlCodeTable, EveryEntryIsTheDocumentedKey) {
  const std::pair<int, Bytes> documented_codes[] = {
      {27, {0x01}}, {13, {0x1C}}, {9, {0x0F}}, {127, {0x0E}}, {8, {0x0E}},
  };
  for (const ControlCodeKey& entry : control_code_table()) {
    PC_CASE(entry.code);
    const Bytes* make = nullptr;
    for (const auto& [code, bytes] : documented_codes)
      if (code == entry.code) make = &bytes;
    ASSERT_NE(make, nullptr) << "not a documented control key";
    KeyBytes got = make_code(entry.key);
    EXPECT_EQ(shown_bytes(Bytes(got.begin(), got.end())), shown_bytes(*make));
  }
  for (const auto& [code, make] : documented_codes) {
    for (const std::string& form :
         {"\x1b[" + std::to_string(code) + ";5u", "\x1b[27;5;" + std::to_string(code) + "~"}) {
      PC_CASE(form);
      Decoded got = decode(form);
      EXPECT_EQ(shown_bytes(got.make), shown_bytes(make));
      EXPECT_EQ(got.mods, kCtrl);
    }
  }
}

// win32-input-mode: CSI Vk;Sc;Uc;Kd;Cs;Rc _ with Cs the key event's control
// key state as Windows documents its bits. The key is A (scan code 1E), with
// no character so that it goes as a key.
TEST(Win32StateBits, EachBitAsWindowsDocumentsIt) {
  struct Row {
    int bit;
    Bytes make;
    Modifiers mods;
    bool num_lock;
    bool caps_lock;
  };
  const Row rows[] = {
      {0x0000, {0x1E}, kNone, false, false},
      {0x0001, {0x1E}, kAlt, false, false},  // RIGHT_ALT_PRESSED
      {0x0002, {0x1E}, kAlt, false, false},
      {0x0004, {0x1E}, kCtrl, false, false},  // LEFT_ALT, RIGHT_CTRL
      {0x0008, {0x1E}, kCtrl, false, false},
      {0x0010, {0x1E}, kShift, false, false},  // LEFT_CTRL, SHIFT
      {0x0020, {0x1E}, kNone, true, false},
      {0x0040, {0x1E}, kNone, false, false},  // NUMLOCK_ON, SCROLLLOCK_ON
      {0x0080, {0x1E}, kNone, false, true},
      {0x0100, {0xE0, 0x1E}, kNone, false, false},  // CAPSLOCK_ON, ENHANCED_KEY
  };
  for (const Row& row : rows) {
    std::string bytes = "\x1b[65;30;0;1;" + std::to_string(row.bit) + ";1_";
    PC_CASE(bytes);
    KeyDecoder d;
    std::vector<TermEvent> events;
    d.feed(bytes, events);
    ASSERT_EQ(events.size(), 1u);
    KeyBytes make = make_code(events[0].key);
    EXPECT_EQ(shown_bytes(Bytes(make.begin(), make.end())), shown_bytes(row.make));
    EXPECT_EQ(events[0].mods, row.mods);
    EXPECT_TRUE(events[0].locks_known);
    EXPECT_EQ(events[0].num_lock, row.num_lock);
    EXPECT_EQ(events[0].caps_lock, row.caps_lock);
    EXPECT_EQ(events[0].action, KeyAction::press);
  }
}

// The Unicode standard's well-formed UTF-8 (its table of byte sequences) at
// the edges of each range, and the ill-formed forms beside them: overlong
// forms, surrogates, beyond U+10FFFF, bytes that cannot lead. An ill-formed
// character types nothing; the letter after it comes through.
TEST(Utf8Text, WellFormedCharactersOnlyAsUnicodeDefinesThem) {
  struct Row {
    std::string bytes;
    char32_t ch;  // 0: nothing is typed
  };
  const Row rows[] = {
      {"\xc2\xa0", U'\u00A0'},
      {"\xdf\xbf", U'\u07FF'},
      {"\xe0\xa0\x80", U'\u0800'},
      {"\xe1\x80\x80", U'\u1000'},
      {"\xec\xbf\xbf", U'\uCFFF'},
      {"\xed\x80\x80", U'\uD000'},
      {"\xed\x9f\xbf", U'\uD7FF'},
      {"\xef\xbf\xbd", U'\uFFFD'},
      {"\xf0\x90\x80\x80", U'\U00010000'},
      {"\xf3\xbf\xbf\xbf", U'\U000FFFFF'},
      {"\xf4\x8f\xbf\xbf", U'\U0010FFFF'},
      {"\xc0\x80", 0},
      {"\xc1\xbf", 0},
      {"\xe0\x80\x80", 0},
      {"\xe0\x9f\xbf", 0},
      {"\xed\xa0\x80", 0},
      {"\xed\xbf\xbf", 0},
      {"\xf0\x80\x80\x80", 0},
      {"\xf0\x8f\xbf\xbf", 0},
      {"\xf4\x90\x80\x80", 0},
      {"\xf5\x80\x80\x80", 0},
      {"\xff", 0},
      {"\x80", 0},
  };
  for (const Row& row : rows) {
    PC_CASE(row.bytes);
    KeyDecoder d;
    std::vector<TermEvent> events;
    d.feed(row.bytes + "a", events);
    d.flush(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, TermEvent::Kind::key) << "the letter after it";
    events.pop_back();
    std::vector<char32_t> typed;
    for (const TermEvent& e : events) {
      EXPECT_EQ(e.kind, TermEvent::Kind::text);
      typed.push_back(e.ch);
    }
    EXPECT_EQ(typed, row.ch ? std::vector<char32_t>{row.ch} : std::vector<char32_t>{});
  }
}

}  // namespace
}  // namespace pc
