#pragma once
#include <cstdint>

namespace designer::keys {

// The key codes the designer acts on: the character code, or 256 plus the scan
// code for an extended key.
inline constexpr uint16_t kCtrlB = 2, kCtrlF = 6, kBackspace = 8, kTab = 9, kCtrlN = 14, kCtrlT = 20,
                          kCtrlY = 25;
inline constexpr uint16_t kAltT = 276, kAltF = 289, kAltG = 290, kAltH = 291, kAltL = 294, kAltC = 302;
inline constexpr uint16_t kF1 = 315, kF9 = 323, kF10 = 324;
inline constexpr uint16_t kHome = 327, kUp = 328, kLeft = 331, kRight = 333, kEnd = 335, kDown = 336;
inline constexpr uint16_t kIns = 338, kDel = 339;
inline constexpr uint16_t kAltF1 = 360, kAltF2 = 361, kAltF10 = 369;

}  // namespace designer::keys
