#pragma once
#include <cstdint>

namespace pc {

// Offsets in the BIOS data area, segment 0040h, that the BIOS and the programs use.
namespace bda {
inline constexpr uint16_t kSegment = 0x0040;
inline constexpr uint32_t kBase = 0x400;
inline constexpr uint16_t kEquipment = 0x10;    // word; bits 4-5 initial video mode
inline constexpr uint16_t kMemorySize = 0x13;   // word, KiB
inline constexpr uint16_t kShiftState = 0x17;   // byte
inline constexpr uint16_t kShiftState2 = 0x18;  // byte: keys held down
inline constexpr uint16_t kAltKeypad = 0x19;    // byte: Alt+keypad accumulator
inline constexpr uint16_t kKbdHead = 0x1A;      // word offset in segment 0040
inline constexpr uint16_t kKbdTail = 0x1C;
inline constexpr uint16_t kKbdBufferStart = 0x1E;
inline constexpr uint16_t kKbdBufferEnd = 0x3E;  // one past the last word
inline constexpr uint16_t kVideoMode = 0x49;     // byte
inline constexpr uint16_t kColumns = 0x4A;       // word
inline constexpr uint16_t kPageSize = 0x4C;      // word, bytes
inline constexpr uint16_t kPageStart = 0x4E;     // word, offset of the active page
inline constexpr uint16_t kCursorPos = 0x50;     // 8 words: column low byte, row high byte
inline constexpr uint16_t kCursorShape = 0x60;   // word: end line low, start line high
inline constexpr uint16_t kActivePage = 0x62;    // byte
inline constexpr uint16_t kCrtcPort = 0x63;      // word
inline constexpr uint16_t kModeControl = 0x65;   // byte
inline constexpr uint16_t kTicks = 0x6C;         // dword, 18.2 Hz
inline constexpr uint16_t kMidnight = 0x70;      // byte
inline constexpr uint16_t kBreakFlag = 0x71;     // byte, bit 7 set by Ctrl-Break
inline constexpr uint16_t kResetFlag = 0x72;     // word, 1234h on Ctrl+Alt+Del
inline constexpr uint16_t kRows = 0x84;          // byte, rows - 1
inline constexpr uint16_t kCharHeight = 0x85;    // word
inline constexpr uint16_t kKbdFlags3 = 0x96;     // byte: bit 1 last code was E0, bit 0 E1
inline constexpr uint16_t kKbdLeds = 0x97;       // byte
}  // namespace bda

// Bits of the shift-state byte 0040:0017.
namespace shift {
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
}  // namespace shift

// Bits of 0040:0018, the keys held down.
namespace held {
inline constexpr uint8_t kLeftCtrl = 0x01;
inline constexpr uint8_t kLeftAlt = 0x02;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
}  // namespace held

// Bits of 0040:0096, the enhanced keyboard's flags.
namespace kbd3 {
inline constexpr uint8_t kLastE1 = 0x01;  // the last byte was the E1 prefix (Pause)
inline constexpr uint8_t kLastE0 = 0x02;  // the last byte was the E0 prefix: it applies to the next
inline constexpr uint8_t kRightCtrl = 0x04;
inline constexpr uint8_t kRightAlt = 0x08;
}  // namespace kbd3

}  // namespace pc
