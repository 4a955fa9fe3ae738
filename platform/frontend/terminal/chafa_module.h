#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend/terminal/chafa_pictures.h"

namespace pc {

// libchafa's pictures live in a module of their own (libpc_chafa.so), loaded
// at the first picture: libchafa, GLib and PCRE would otherwise cost every
// start of every program their dynamic loading. ChafaPictures calls it through
// this table; only standard types cross.
struct ChafaModule {
  void* (*open)();
  void (*close)(void* chafa);
  void (*image)(void* chafa, TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
                PictureArea area, std::string& out);
  void (*symbols)(void* chafa, bool sextants, const std::vector<uint8_t>& rgb, PictureArea area,
                  std::vector<ChafaPictures::Symbol>& out);
};

// The module's one entry point, found by name.
inline constexpr const char* kChafaModuleEntry = "pc_chafa_module";
using ChafaModuleEntry = const ChafaModule* (*)();

}  // namespace pc
