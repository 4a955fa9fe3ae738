#pragma once
#include <cstdint>

// Key codes as programs see them from GetKey, WaitKey and getfield: an ordinary
// key gives its character code, an extended key (character 0) 256 plus the scan
// code the BIOS stored with it. The one list of the codes the library and the
// programs act on.
namespace screenlib::key {

// clang-format off
inline constexpr uint16_t kCtrlB = 2, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kBackspace = 8,
                          kTab = 9, kEnter = 13, kCtrlN = 14, kCtrlR = 18, kCtrlS = 19, kCtrlT = 20,
                          kCtrlX = 24, kCtrlY = 25, kEsc = 27, kSpace = 32;
inline constexpr uint16_t kAltT = 276, kAltF = 289, kAltG = 290, kAltH = 291, kAltL = 294, kAltC = 302;
inline constexpr uint16_t kF1 = 315, kF9 = 323, kF10 = 324;
inline constexpr uint16_t kHome = 327, kUp = 328, kLeft = 331, kRight = 333, kEnd = 335, kDown = 336,
                          kIns = 338, kDel = 339;
inline constexpr uint16_t kAltF1 = 360, kAltF2 = 361, kAltF10 = 369;
inline constexpr uint16_t kCtrlLeft = 371, kCtrlRight = 372, kCtrlEnd = 373, kCtrlHome = 375;
// clang-format on

}  // namespace screenlib::key
