#include "platform/machine/bios/bios_keyboard.h"

#include <array>

#include "platform/machine/machine.h"
#include "platform/machine/scan_codes.h"

namespace pc {

namespace {

// One row per scan code 00-58h: the word for normal, Shift, Ctrl and Alt.
// 0 means the combination produces nothing.
struct KeyRow {
  uint16_t normal, shifted, ctrl, alt;
};

// clang-format off
constexpr std::array<KeyRow, 0x59> kKeys = {{
    {0, 0, 0, 0},                                  // 00
    {0x011B, 0x011B, 0x011B, 0x0100},              // 01 Esc
    {0x0231, 0x0221, 0, 0x7800},                   // 02 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},              // 03 2 @
    {0x0433, 0x0423, 0, 0x7A00},                   // 04 3 #
    {0x0534, 0x0524, 0, 0x7B00},                   // 05 4 $
    {0x0635, 0x0625, 0, 0x7C00},                   // 06 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},              // 07 6 ^
    {0x0837, 0x0826, 0, 0x7E00},                   // 08 7 &
    {0x0938, 0x092A, 0, 0x7F00},                   // 09 8 *
    {0x0A39, 0x0A28, 0, 0x8000},                   // 0A 9 (
    {0x0B30, 0x0B29, 0, 0x8100},                   // 0B 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},              // 0C - _
    {0x0D3D, 0x0D2B, 0, 0x8300},                   // 0D = +
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},              // 0E Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},              // 0F Tab
    {0x1071, 0x1051, 0x1011, 0x1000},              // 10 q
    {0x1177, 0x1157, 0x1117, 0x1100},              // 11 w
    {0x1265, 0x1245, 0x1205, 0x1200},              // 12 e
    {0x1372, 0x1352, 0x1312, 0x1300},              // 13 r
    {0x1474, 0x1454, 0x1414, 0x1400},              // 14 t
    {0x1579, 0x1559, 0x1519, 0x1500},              // 15 y
    {0x1675, 0x1655, 0x1615, 0x1600},              // 16 u
    {0x1769, 0x1749, 0x1709, 0x1700},              // 17 i
    {0x186F, 0x184F, 0x180F, 0x1800},              // 18 o
    {0x1970, 0x1950, 0x1910, 0x1900},              // 19 p
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},              // 1A [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},              // 1B ] }
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},              // 1C Enter
    {0, 0, 0, 0},                                  // 1D Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},              // 1E a
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},              // 1F s
    {0x2064, 0x2044, 0x2004, 0x2000},              // 20 d
    {0x2166, 0x2146, 0x2106, 0x2100},              // 21 f
    {0x2267, 0x2247, 0x2207, 0x2200},              // 22 g
    {0x2368, 0x2348, 0x2308, 0x2300},              // 23 h
    {0x246A, 0x244A, 0x240A, 0x2400},              // 24 j
    {0x256B, 0x254B, 0x250B, 0x2500},              // 25 k
    {0x266C, 0x264C, 0x260C, 0x2600},              // 26 l
    {0x273B, 0x273A, 0, 0x2700},                   // 27 ; :
    {0x2827, 0x2822, 0, 0x2800},                   // 28 ' "
    {0x2960, 0x297E, 0, 0x2900},                   // 29 ` ~
    {0, 0, 0, 0},                                  // 2A Left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},              // 2B \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},              // 2C z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},              // 2D x
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},              // 2E c
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},              // 2F v
    {0x3062, 0x3042, 0x3002, 0x3000},              // 30 b
    {0x316E, 0x314E, 0x310E, 0x3100},              // 31 n
    {0x326D, 0x324D, 0x320D, 0x3200},              // 32 m
    {0x332C, 0x333C, 0, 0x3300},                   // 33 , <
    {0x342E, 0x343E, 0, 0x3400},                   // 34 . >
    {0x352F, 0x353F, 0, 0x3500},                   // 35 / ?
    {0, 0, 0, 0},                                  // 36 Right Shift
    {0x372A, 0x372A, 0x9600, 0x3700},              // 37 keypad *
    {0, 0, 0, 0},                                  // 38 Alt
    {0x3920, 0x3920, 0x3920, 0x3920},              // 39 Space
    {0, 0, 0, 0},                                  // 3A Caps Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800},              // 3B F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},              // 3C F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},              // 3D F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},              // 3E F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},              // 3F F5
    {0x4000, 0x5900, 0x6300, 0x6D00},              // 40 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},              // 41 F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},              // 42 F8
    {0x4300, 0x5C00, 0x6600, 0x7000},              // 43 F9
    {0x4400, 0x5D00, 0x6700, 0x7100},              // 44 F10
    {0, 0, 0, 0},                                  // 45 Num Lock
    {0, 0, 0, 0},                                  // 46 Scroll Lock
    {0x4700, 0x4737, 0x7700, 0},                   // 47 keypad 7 / Home
    {0x4800, 0x4838, 0x8D00, 0},                   // 48 keypad 8 / Up
    {0x4900, 0x4939, 0x8400, 0},                   // 49 keypad 9 / PgUp
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},              // 4A keypad -
    {0x4B00, 0x4B34, 0x7300, 0},                   // 4B keypad 4 / Left
    {0x4C00, 0x4C35, 0x8F00, 0},                   // 4C keypad 5
    {0x4D00, 0x4D36, 0x7400, 0},                   // 4D keypad 6 / Right
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},              // 4E keypad +
    {0x4F00, 0x4F31, 0x7500, 0},                   // 4F keypad 1 / End
    {0x5000, 0x5032, 0x9100, 0},                   // 50 keypad 2 / Down
    {0x5100, 0x5133, 0x7600, 0},                   // 51 keypad 3 / PgDn
    {0x5200, 0x5230, 0x9200, 0},                   // 52 keypad 0 / Ins
    {0x5300, 0x532E, 0x9300, 0},                   // 53 keypad . / Del
    {0, 0, 0, 0},                                  // 54 SysRq
    {0, 0, 0, 0},                                  // 55
    {0, 0, 0, 0},                                  // 56
    {0x8500, 0x8700, 0x8900, 0x8B00},              // 57 F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},              // 58 F12
}};
// clang-format on

// Grey cursor keys (after E0): words with E0 as the character, as the enhanced
// BIOS stores them; function 0 turns the E0 into 0.
struct GreyRow {
  uint8_t scan;
  uint16_t normal, ctrl, alt;
};
// clang-format off
constexpr std::array<GreyRow, 10> kGrey = {{
    {0x47, 0x47E0, 0x77E0, 0x9700},
    {0x48, 0x48E0, 0x8DE0, 0x9800},
    {0x49, 0x49E0, 0x84E0, 0x9900},
    {0x4B, 0x4BE0, 0x73E0, 0x9B00},
    {0x4D, 0x4DE0, 0x74E0, 0x9D00},
    {0x4F, 0x4FE0, 0x75E0, 0x9F00},
    {0x50, 0x50E0, 0x91E0, 0xA000},
    {0x51, 0x51E0, 0x76E0, 0xA100},
    {0x52, 0x52E0, 0x92E0, 0xA200},
    {0x53, 0x53E0, 0x93E0, 0xA300},
}};
// clang-format on

bool is_letter(uint8_t scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) || (scan >= 0x2C && scan <= 0x32);
}
bool is_keypad_digit(uint8_t code) {
  return code >= scan::kKeypad7 && code <= scan::kKeypadDot && code != scan::kKeypadMinus &&
         code != scan::kKeypadPlus;
}
int keypad_digit_value(uint8_t code) {
  switch (code) {
    case scan::kKeypad7: return 7;
    case scan::kKeypad8: return 8;
    case scan::kKeypad9: return 9;
    case scan::kKeypad4: return 4;
    case scan::kKeypad5: return 5;
    case scan::kKeypad6: return 6;
    case scan::kKeypad1: return 1;
    case scan::kKeypad2: return 2;
    case scan::kKeypad3: return 3;
    case scan::kKeypad0: return 0;
    default: return -1;
  }
}

}  // namespace

std::optional<uint16_t> translate_make_code(uint8_t code, bool extended, uint8_t shift_state) {
  bool alt = shift_state & shift::kAlt;
  bool ctrl = shift_state & shift::kCtrl;
  bool shifted = shift_state & (shift::kLeftShift | shift::kRightShift);
  if (extended) {
    if (code == scan::kEnter) return alt ? uint16_t{0xA600} : ctrl ? uint16_t{0xE00A} : uint16_t{0xE00D};
    if (code == scan::kSlash) return alt ? uint16_t{0xA400} : ctrl ? uint16_t{0x9500} : uint16_t{0xE02F};
    for (const GreyRow& row : kGrey) {
      if (row.scan == code) return alt ? row.alt : ctrl ? row.ctrl : row.normal;
    }
    return std::nullopt;
  }
  if (code >= kKeys.size()) return std::nullopt;
  const KeyRow& row = kKeys[code];
  uint16_t word;
  if (alt) {
    word = row.alt;
  } else if (ctrl) {
    word = row.ctrl;
  } else if (is_keypad_digit(code)) {
    // Num Lock and Shift cancel each other on the keypad.
    bool digits = ((shift_state & shift::kNumLock) != 0) != shifted;
    word = digits ? row.shifted : row.normal;
  } else if (is_letter(code)) {
    bool upper = ((shift_state & shift::kCapsLock) != 0) != shifted;
    word = upper ? row.shifted : row.normal;
  } else {
    word = shifted ? row.shifted : row.normal;
  }
  if (word == 0) return std::nullopt;
  return word;
}

bool bios_store_key(Machine& m, uint16_t word) {
  uint16_t tail = m.bda16(bda::kKbdTail);
  uint16_t next = static_cast<uint16_t>(tail + 2);
  if (next >= bda::kKbdBufferEnd) next = bda::kKbdBufferStart;
  if (next == m.bda16(bda::kKbdHead)) return false;  // full: the key is lost
  m.memory().write16(bda::kBase + tail, word);
  m.set_bda16(bda::kKbdTail, next);
  return true;
}

KeyboardStep keyboard_step(KeyboardState s, uint8_t byte) {
  KeyboardStep out;
  if (byte == scan::kPrefixE0 || byte == scan::kPrefixE1) {
    s.flags3 = static_cast<uint8_t>((s.flags3 & ~(kbd3::kLastE0 | kbd3::kLastE1)) |
                                    (byte == scan::kPrefixE0 ? kbd3::kLastE0 : kbd3::kLastE1));
    out.state = s;
    return out;
  }
  bool extended = s.flags3 & kbd3::kLastE0;
  bool pause_sequence = s.flags3 & kbd3::kLastE1;
  s.flags3 = static_cast<uint8_t>(s.flags3 & ~(kbd3::kLastE0 | kbd3::kLastE1));
  out.state = s;
  // E1 1D 45: the Pause key; the port does not pause.
  if (pause_sequence) return out;

  KeyboardState& st = out.state;
  bool release = byte & scan::kRelease;
  auto code = static_cast<uint8_t>(byte & ~scan::kRelease);
  auto set = [](uint8_t& field, uint8_t bits, bool on) {
    field = static_cast<uint8_t>(on ? (field | bits) : (field & ~bits));
  };

  // Fake shifts that enhanced keyboards wrap around grey keys carry no meaning.
  if (extended && (code == scan::kLeftShift || code == scan::kRightShift)) return out;

  switch (code) {
    case scan::kLeftShift: set(st.shift, shift::kLeftShift, !release); return out;
    case scan::kRightShift: set(st.shift, shift::kRightShift, !release); return out;
    case scan::kCtrl:
      // Left Ctrl in 0040:0018, right Ctrl in 0040:0096.
      if (extended)
        set(st.flags3, kbd3::kRightCtrl, !release);
      else
        set(st.held, held::kLeftCtrl, !release);
      set(st.shift, shift::kCtrl, (st.held & held::kLeftCtrl) || (st.flags3 & kbd3::kRightCtrl));
      return out;
    case scan::kAlt: {
      if (extended)
        set(st.flags3, kbd3::kRightAlt, !release);
      else
        set(st.held, held::kLeftAlt, !release);
      bool any = (st.held & held::kLeftAlt) || (st.flags3 & kbd3::kRightAlt);
      if (release) {
        // The Alt bit goes only when no Alt key is held; a handler may have
        // cleared it already, which is what makes it safe to test here.
        if (!any) set(st.shift, shift::kAlt, false);
        uint8_t typed = st.alt_keypad;
        st.alt_keypad = 0;
        if (!any && typed != 0) {
          out.action = KeyboardAction::store;
          out.word = typed;
        }
      } else {
        if (!(st.shift & shift::kAlt)) st.alt_keypad = 0;
        set(st.shift, shift::kAlt, true);
      }
      return out;
    }
    case scan::kCapsLock:
    case scan::kNumLock:
    case scan::kScrollLock: {
      // Ctrl+Scroll Lock (Break) and E0 46 are Ctrl-Break.
      if (code == scan::kScrollLock && !release && ((st.shift & shift::kCtrl) || extended)) {
        out.action = KeyboardAction::ctrl_break;
        return out;
      }
      if (code == scan::kScrollLock && extended) return out;  // the release of Break
      uint8_t lock = code == scan::kCapsLock  ? shift::kCapsLock
                     : code == scan::kNumLock ? shift::kNumLock
                                              : shift::kScrollLock;
      // The held bits of the locks sit where their toggles sit in the shift state.
      if (release) {
        set(st.held, lock, false);
      } else if (!(st.held & lock)) {
        set(st.held, lock, true);
        st.shift ^= lock;
        st.leds = static_cast<uint8_t>((st.shift >> 4) & 7);
      }
      return out;
    }
    default: break;
  }

  if (release) {
    if (code == scan::kIns) set(st.held, held::kInsert, false);
    return out;
  }

  // Ctrl+Alt+Del restarts the machine.
  if (code == scan::kDel && (st.shift & shift::kCtrl) && (st.shift & shift::kAlt)) {
    out.action = KeyboardAction::reset;
    return out;
  }

  // Alt with keypad digits builds a character code, delivered when Alt is let go.
  if ((st.shift & shift::kAlt) && !extended && is_keypad_digit(code) && code != scan::kKeypadDot) {
    int digit = keypad_digit_value(code);
    if (digit >= 0) st.alt_keypad = static_cast<uint8_t>(st.alt_keypad * 10 + digit);
    return out;
  }

  // Ins toggles the insert state once per press (not per repeat) and is also a key.
  bool shifted = (st.shift & (shift::kLeftShift | shift::kRightShift)) != 0;
  bool insert_key = code == scan::kIns && !(st.shift & (shift::kAlt | shift::kCtrl)) &&
                    (extended || ((st.shift & shift::kNumLock) != 0) == shifted);
  if (insert_key) {
    if (!(st.held & held::kInsert)) st.shift ^= shift::kInsert;
    set(st.held, held::kInsert, true);
  }

  if (auto word = translate_make_code(code, extended, st.shift)) {
    out.action = KeyboardAction::store;
    out.word = *word;
  }
  return out;
}

namespace {

KeyboardState keyboard_state(const Machine& m) {
  return KeyboardState{m.bda8(bda::kShiftState), m.bda8(bda::kShiftState2), m.bda8(bda::kAltKeypad),
                       m.bda8(bda::kKbdFlags3), m.bda8(bda::kKbdLeds)};
}

void set_keyboard_state(Machine& m, const KeyboardState& s) {
  m.set_bda8(bda::kShiftState, s.shift);
  m.set_bda8(bda::kShiftState2, s.held);
  m.set_bda8(bda::kAltKeypad, s.alt_keypad);
  m.set_bda8(bda::kKbdFlags3, s.flags3);
  m.set_bda8(bda::kKbdLeds, s.leds);
}

// The BIOS keyboard interrupt, one byte from port 0x60 per call: the ports and
// the data area around keyboard_step.
void keyboard_interrupt(Machine& m, Registers& regs) {
  uint8_t byte = m.ports().in(port::kKeyboardData);
  // Acknowledge as the PC/XT BIOS does: pulse bit 7 of port 0x61.
  uint8_t control = m.ports().in(port::kSystemControl);
  m.ports().out(port::kSystemControl, static_cast<uint8_t>(control | port::kKeyboardAcknowledge));
  m.ports().out(port::kSystemControl, control);

  KeyboardStep step = keyboard_step(keyboard_state(m), byte);
  set_keyboard_state(m, step.state);
  auto end_of_interrupt = [&] { m.ports().out(port::kPicCommand, Pic::kEndOfInterrupt); };
  switch (step.action) {
    case KeyboardAction::none: break;
    case KeyboardAction::store:
      // A full ring drops the key (the real BIOS also beeps; the port stays quiet).
      (void)bios_store_key(m, step.word);
      break;
    case KeyboardAction::ctrl_break: {
      m.set_bda16(bda::kKbdHead, m.bda16(bda::kKbdTail));
      m.set_bda8(bda::kBreakFlag, 0x80);
      // The break handler may call into the platform: the keyboard is free by then.
      end_of_interrupt();
      Registers r = regs;
      m.vectors().invoke(vec::kCtrlBreak, r);
      (void)bios_store_key(m, 0x0000);
      return;
    }
    case KeyboardAction::reset: end_of_interrupt(); m.reset();
  }
  end_of_interrupt();
}

uint16_t standard_form(uint16_t word) {
  uint8_t ch = static_cast<uint8_t>(word);
  uint8_t scan = static_cast<uint8_t>(word >> 8);
  if (scan == 0xE0)
    scan = ch == 0x2F ? 0x35 : 0x1C;
  else if (ch == 0xE0 && scan != 0)
    ch = 0;
  return static_cast<uint16_t>((scan << 8) | ch);
}

// Function 0 and 1 know only the keys of the 84-key keyboard: they hide the
// extended codes that only the enhanced keyboard makes (85h-A6h: F11, F12, Ctrl
// and Alt with the grey keys). Codes beyond those come from no keyboard; a program
// stored them itself (a keyboard hook, function 05h) for its own key reads.
bool standard_key(uint16_t word) {
  uint8_t scan = static_cast<uint8_t>(word >> 8);
  uint8_t ch = static_cast<uint8_t>(word);
  if (scan == 0xE0) return true;
  if (ch == 0xF0 && scan != 0) return false;
  constexpr uint8_t kLastEnhancedScan = 0xA6;
  return scan <= 0x84 || scan > kLastEnhancedScan || ch != 0;
}

}  // namespace

void bios_keyboard_service(Machine& m, Registers& regs) {
  Memory& mem = m.memory();
  auto head = [&] { return m.bda16(bda::kKbdHead); };
  auto take = [&]() -> uint16_t {
    uint16_t h = head();
    uint16_t word = mem.read16(bda::kBase + h);
    uint16_t next = static_cast<uint16_t>(h + 2);
    if (next >= bda::kKbdBufferEnd) next = bda::kKbdBufferStart;
    m.set_bda16(bda::kKbdHead, next);
    return word;
  };
  auto empty = [&] { return head() == m.bda16(bda::kKbdTail); };

  switch (regs.ah()) {
    case 0x00:
    case 0x10:
      for (;;) {
        m.sti();
        while (empty()) {
          m.wait_for_input(true);
          m.poll();
        }
        uint16_t word = take();
        if (regs.ah() == 0x10) {
          regs.ax = word;
          return;
        }
        if (standard_key(word)) {
          regs.ax = standard_form(word);
          return;
        }
      }
    case 0x01:
    case 0x11:
      for (;;) {
        if (empty()) {
          // A key the front-end hands over comes in at once; anything else
          // that is due (a tick) at the program's next call.
          m.wait_for_input(false);
          if (m.keyboard().has_pending()) m.poll();
        }
        if (empty()) {
          regs.set_flag(Registers::kZero, true);
          return;
        }
        uint16_t word = mem.read16(bda::kBase + head());
        if (regs.ah() == 0x01 && !standard_key(word)) {
          take();
          continue;
        }
        regs.ax = regs.ah() == 0x01 ? standard_form(word) : word;
        regs.set_flag(Registers::kZero, false);
        return;
      }
    case 0x02: regs.set_al(m.bda8(bda::kShiftState)); return;
    case 0x12: {
      uint8_t held = m.bda8(bda::kShiftState2);
      uint8_t f3 = m.bda8(bda::kKbdFlags3);
      uint8_t high = static_cast<uint8_t>((held & 0x03) | ((f3 & 0x04) ? 0x04 : 0) |
                                          ((f3 & 0x08) ? 0x08 : 0) | (held & 0xF0));
      regs.ax = static_cast<uint16_t>((high << 8) | m.bda8(bda::kShiftState));
      return;
    }
    case 0x05: regs.set_al(bios_store_key(m, regs.cx) ? 0 : 1); return;
    default: return;
  }
}

void install_bios_keyboard(Machine& m) {
  FarPtr irq =
      m.vectors().register_bios("keyboard interrupt", [&m](Registers& regs) { keyboard_interrupt(m, regs); });
  m.vectors().set(vec::kKeyboard, irq);
  FarPtr service = m.vectors().register_bios("keyboard service",
                                             [&m](Registers& regs) { bios_keyboard_service(m, regs); });
  m.vectors().set(vec::kKeyboardService, service);
}

}  // namespace pc
