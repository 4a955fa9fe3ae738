/*
 * Gives the library's interface bodies that do almost nothing, so code that calls it links without
 * touching the video memory, the keyboard or a file. The BoundedString conversions and Space do
 * real work; the other routines ignore their arguments and return a fixed result. The constructors
 * store references and read no video mode, so the public state keeps its in-class defaults. These
 * definitions share their signatures with those in screen_files.cpp and startup.cpp, so one
 * program cannot link both sets.
 */
#include "screenlib/screenlib.h"

#include "platform/pc.h"

namespace screenlib {

void BoundedString::assign(std::string_view text) { bytes.assign(text.substr(0, max)); }

// A length byte of 200 with a declared maximum of 80 copies 80 bytes.
BoundedString BoundedString::from_short_string(const uint8_t* short_string, uint8_t declared_max) {
  BoundedString s;
  s.max = declared_max;
  uint8_t n = short_string[0] > declared_max ? declared_max : short_string[0];
  s.bytes.assign(reinterpret_cast<const char*>(short_string + 1), n);
  return s;
}

// The size is clamped again because `bytes` is public and may have grown past `max`. Buffer bytes
// after the copied text keep their old content.
void BoundedString::to_short_string(uint8_t* short_string) const {
  size_t n = bytes.size() > max ? max : bytes.size();
  short_string[0] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) short_string[i + 1] = static_cast<uint8_t>(bytes[i]);
}

ScreenLib::ScreenLib(pc::Pc& pc) : ScreenLib(pc.machine, pc.console, pc.dos, pc.runtime) {}
ScreenLib::ScreenLib(pc::Machine& machine, pc::Console& console, pc::Dos& dos, pc::Runtime& runtime)
    : machine_(machine), console_(console), dos_(dos), runtime_(runtime) {}

// Answers as if Enter had been pressed; `s` and LastKey stay unchanged.
uint16_t ScreenLib::getfield(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t, std::string_view,
                             BoundedString&) {
  return 13;
}
void ScreenLib::Wrttxt(uint16_t, uint16_t, uint16_t, std::string_view) {}
void ScreenLib::Wrtchr(uint16_t, uint16_t, uint16_t, uint16_t) {}
void ScreenLib::Wrtatr(uint16_t, uint16_t, uint16_t, uint16_t) {}
void ScreenLib::SavePic(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {}
void ScreenLib::LoadPic(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {}
void ScreenLib::PutScreen(const uint8_t*) {}
void ScreenLib::Scroll(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {}
std::string ScreenLib::Space(uint16_t n) { return std::string(n, ' '); }
void ScreenLib::Inspect(BoundedString&) {}
uint16_t ScreenLib::BiosKey(uint16_t) { return 0; }
uint16_t ScreenLib::GetKey() { return 0; }
uint16_t ScreenLib::WaitKey() { return 0; }
void ScreenLib::ShowStatus() {}
void ScreenLib::ReportError(std::string_view) {}
void ScreenLib::CursorSize(uint16_t, uint16_t) {}
void ScreenLib::CursorOn() {}
void ScreenLib::CursorOff() {}
void ScreenLib::Tone(uint16_t, uint16_t) {}
void ScreenLib::DoubleBeep() {}
void ScreenLib::SAVE_SCN(std::string_view) {}
void ScreenLib::LOAD_SCN(std::string_view) {}
void ScreenLib::SAVETXT(std::string_view) {}
void ScreenLib::ShowTxt(std::string_view, uint16_t) {}
bool ScreenLib::FileExist(std::string_view) { return false; }

}  // namespace screenlib
