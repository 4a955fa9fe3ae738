// Makes the desktop icon of the window front-end: a corner of a tessella work
// screen as the VGA shows it, drawn by the platform's own text renderer with
// the PC's font and palette. A double-line box in yellow on blue holds a
// prompt and an input field in the field attribute (black on light grey),
// 7 by 4 cells of 9x16 pixels, with one column of the blue beside them: 64x64.
//
//   tessella_icon_maker <out.png>
#include <cstdio>
#include <string>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/png_writer.h"
#include "platform/frontend/png/screen_render.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/machine/machine.h"

namespace {

constexpr int kSize = 64;
constexpr uint8_t kBox = 0x1E;    // yellow on blue
constexpr uint8_t kText = 0x1F;   // bright white on blue
constexpr uint8_t kField = 0x70;  // black on light grey: an input field

void put(pc::Machine& m, int column, int row, uint8_t code, uint8_t attr) {
  uint32_t at = (uint32_t{m.text_segment()} << 4) + static_cast<uint32_t>((row * 80 + column) * 2);
  m.memory().write8(at, code);
  m.memory().write8(at + 1, attr);
}

void put_row(pc::Machine& m, int row, const uint8_t (&codes)[7], const uint8_t (&attrs)[7]) {
  for (int column = 0; column < 7; ++column) put(m, column, row, codes[column], attrs[column]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessella_icon_maker <out.png>\n");
    return 2;
  }
  pc::Machine m(pc::MachineConfig{pc::AdapterKind::vga});
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) put(m, column, row, ' ', kText);
  const uint8_t box[7] = {kBox, kBox, kBox, kBox, kBox, kBox, kBox};
  put_row(m, 0, {0xC9, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xBB}, box);
  put_row(m, 1, {0xBA, 'N', 'a', 'm', 'e', ':', 0xBA}, {kBox, kText, kText, kText, kText, kText, kBox});
  put_row(m, 2, {0xBA, 'T', 'e', 's', 0xB1, 0xB1, 0xBA},
          {kBox, kField, kField, kField, kField, kField, kBox});
  put_row(m, 3, {0xC8, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xBC}, box);
  pc::bios_set_cursor_shape(m, 0x20, 0x00);  // no cursor

  pc::PcFont font;
  if (std::string error = load_pc_font(pc::glyph_height(pc::AdapterKind::vga), pc::kConsoleFontDir, font);
      !error.empty()) {
    std::fprintf(stderr, "tessella_icon_maker: %s\n", error.c_str());
    return 1;
  }
  pc::Picture screen = render_text_screen(m, font);
  pc::Picture icon(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) icon.set(x, y, screen.at(x, y));
  if (std::string error = write_png(icon, argv[1]); !error.empty()) {
    std::fprintf(stderr, "tessella_icon_maker: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
