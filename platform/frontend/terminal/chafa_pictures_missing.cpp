// A build without libchafa: no pictures, and the front-end shows the graphics
// modes as Braille dots instead (available() says so).
#include "platform/frontend/terminal/chafa_pictures.h"

namespace pc {

struct ChafaPictures::Chafa {};

bool ChafaPictures::available() { return false; }

ChafaPictures::ChafaPictures() : chafa_(nullptr) {}
ChafaPictures::~ChafaPictures() = default;

std::string ChafaPictures::image(TerminalGraphics /*how*/, const std::vector<uint8_t>& /*rgb*/, int /*width*/,
                                 int /*height*/, PictureArea /*area*/) {
  return {};
}

std::vector<ChafaPictures::Symbol> ChafaPictures::symbols(bool /*sextants*/,
                                                          const std::vector<uint8_t>& /*rgb*/,
                                                          PictureArea area) {
  return std::vector<Symbol>(static_cast<size_t>(area.cols) * area.rows);
}

}  // namespace pc
