// The pictures through libpc_chafa.so, loaded at the first picture a run
// shows (the terminal's text never needs it).
#include "platform/frontend/terminal/chafa_pictures.h"

#include "platform/frontend/terminal/chafa_module.h"
#include "platform/modules/module_loader.h"

namespace pc {

namespace {

constexpr const char* kModuleName = "libpc_chafa.so";

// Loaded once and kept. nullptr when the module cannot be loaded (a copy that
// is broken or built for another system): the pictures then stay empty.
const ChafaModule* chafa_module() {
  static const ChafaModule* table = [] {
    std::string why;
    auto entry = reinterpret_cast<ChafaModuleEntry>(load_module_entry(kModuleName, kChafaModuleEntry, why));
    return entry ? entry() : nullptr;
  }();
  return table;
}

}  // namespace

struct ChafaPictures::Chafa {
  const ChafaModule* module = nullptr;
  void* state = nullptr;
};

// Only looked for, not loaded: the front-end asks at every start.
bool ChafaPictures::available() { return !find_module(kModuleName).empty(); }

ChafaPictures::ChafaPictures() : chafa_(new Chafa) {
  chafa_->module = chafa_module();
  if (chafa_->module) chafa_->state = chafa_->module->open();
}

ChafaPictures::~ChafaPictures() {
  if (chafa_->module) chafa_->module->close(chafa_->state);
  delete chafa_;
}

std::string ChafaPictures::image(TerminalGraphics how, const std::vector<uint8_t>& rgb, int width, int height,
                                 PictureArea area) {
  std::string out;
  if (chafa_->module) chafa_->module->image(chafa_->state, how, rgb, width, height, area, out);
  return out;
}

std::vector<ChafaPictures::Symbol> ChafaPictures::symbols(bool sextants, const std::vector<uint8_t>& rgb,
                                                          PictureArea area) {
  std::vector<Symbol> out;
  if (chafa_->module) chafa_->module->symbols(chafa_->state, sextants, rgb, area, out);
  if (out.empty()) out.resize(static_cast<size_t>(area.cols) * area.rows);
  return out;
}

}  // namespace pc
