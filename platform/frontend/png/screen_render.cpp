#include "platform/frontend/png/screen_render.h"

#include <algorithm>
#include <optional>

#include "platform/machine/graphics_pixels.h"

namespace pc {

namespace {
constexpr Rgb rgb(uint32_t hex) {
  return Rgb{static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex)};
}
}  // namespace

const std::array<Rgb, 16> kPcPalette = {rgb(0x000000), rgb(0x0000AA), rgb(0x00AA00), rgb(0x00AAAA),
                                        rgb(0xAA0000), rgb(0xAA00AA), rgb(0xAA5500), rgb(0xAAAAAA),
                                        rgb(0x555555), rgb(0x5555FF), rgb(0x55FF55), rgb(0x55FFFF),
                                        rgb(0xFF5555), rgb(0xFF55FF), rgb(0xFFFF55), rgb(0xFFFFFF)};

namespace {

constexpr int kRows = 25;
constexpr uint8_t kModeControlBlink = 0x20;  // bit 5 of the mode control byte

// Palette 1, high intensity: what modes 4 and 5 show after a mode set.
constexpr std::array<Rgb, 4> kCgaPalette1 = {rgb(0x000000), rgb(0x55FFFF), rgb(0xFF55FF), rgb(0xFFFFFF)};

struct TextLayout {
  int columns;
  int cell_width;   // display pixels
  int cell_height;  // lines
  int scale_x;
};

TextLayout text_layout(const Machine& m) {
  AdapterKind kind = m.adapter().kind;
  uint8_t mode = m.video_mode();
  TextLayout t{};
  t.columns = mode <= 1 ? 40 : 80;
  t.cell_width = text_cell_width(kind);
  t.cell_height = glyph_height(kind);
  t.scale_x = t.columns == 40 ? 2 : 1;
  return t;
}

// The cursor's first and last line within the cell, or false when none shows.
// The BIOS programs CGA-sized shapes (lines 0-7) on every colour adapter, so on
// taller cells such a shape is scaled to the cell, as the VGA's cursor
// emulation does; the CGA's own cells are drawn 16 lines high and scale the
// same way. A start after the end shows no cursor.
bool cursor_lines(const Machine& m, const TextLayout& t, int& first, int& last) {
  const Crtc& crtc = m.crtc();
  if (crtc.cursor_hidden()) return false;
  first = crtc.cursor_start() & 0x1F;
  last = crtc.cursor_end() & 0x1F;
  if (first > last) return false;
  if (m.adapter().kind != AdapterKind::mda && t.cell_height > 8 && last < 8) {
    first = first * t.cell_height / 8;
    last = (last + 1) * t.cell_height / 8 - 1;
  }
  last = std::min(last, t.cell_height - 1);
  return first <= last;
}

}  // namespace

CellLook colour_cell_look(uint8_t attr, bool blink_enabled) {
  int background = blink_enabled ? (attr >> 4) & 7 : attr >> 4;
  return CellLook{kPcPalette[attr & 0x0F], kPcPalette[background], false};
}

CellLook mono_cell_look(uint8_t attr, bool blink_enabled) {
  int fg = attr & 7;
  int bg = (attr >> 4) & 7;
  bool bright_bg = !blink_enabled && (attr & 0x80) != 0;
  // The monochrome display knows three kinds of cell: reverse (background 7,
  // foreground 0), blank (both 0) and normal, underlined when the foreground is 1.
  if (bg == 7 && fg == 0) return CellLook{kMonoBlack, bright_bg ? kMonoBright : kMonoNormal, false};
  if (bg == 0 && fg == 0) return CellLook{kMonoBlack, kMonoBlack, false};
  return CellLook{(attr & 0x08) ? kMonoBright : kMonoNormal, kMonoBlack, fg == 1};
}

int text_cell_width(AdapterKind adapter) {
  return adapter == AdapterKind::vga || adapter == AdapterKind::mda ? 9 : 8;
}

int glyph_height(AdapterKind adapter) {
  switch (adapter) {
    case AdapterKind::ega:
    case AdapterKind::mda: return 14;
    default: return 16;
  }
}

Picture render_text_screen(const Machine& m, const PcFont& font, BlinkPhase phase) {
  TextLayout t = text_layout(m);
  Picture pic(t.columns * t.cell_width * t.scale_x, kRows * t.cell_height);
  redraw_text_rows(m, font, phase, 0, kRows - 1, pic);
  return pic;
}

void redraw_text_rows(const Machine& m, const PcFont& font, BlinkPhase phase, int first_row, int last_row,
                      Picture& pic) {
  TextLayout t = text_layout(m);
  bool mono = m.adapter().kind == AdapterKind::mda;
  bool blink = (m.bda8(bda::kModeControl) & kModeControlBlink) != 0;
  int cell_px_w = t.cell_width * t.scale_x;
  int cell_px_h = t.cell_height;

  const Memory& mem = m.memory();
  uint32_t base = uint32_t{m.text_segment()} << 4;
  uint32_t wrap = text_memory_bytes(m.adapter().kind);
  uint32_t start = uint32_t{m.crtc().start_address()} * 2;
  int cursor_first = 0;
  int cursor_last = -1;
  bool cursor = phase.cursor_on && cursor_lines(m, t, cursor_first, cursor_last);
  int cursor_cell = static_cast<int>(m.crtc().cursor_location()) - static_cast<int>(m.crtc().start_address());

  for (int cell = first_row * t.columns; cell < (last_row + 1) * t.columns; ++cell) {
    uint32_t at = (start + static_cast<uint32_t>(cell) * 2) % wrap;
    uint8_t code = mem.read8(base + at);
    uint8_t attr = mem.read8(base + (at + 1) % wrap);
    CellLook look = mono ? mono_cell_look(attr, blink) : colour_cell_look(attr, blink);
    // In its "off" phase a blinking character is background only, its underline too.
    bool hidden = blink && (attr & 0x80) != 0 && !phase.characters_on;
    bool line_drawing = code >= 0xC0 && code <= 0xDF;
    int left = (cell % t.columns) * cell_px_w;
    int top = (cell / t.columns) * cell_px_h;
    for (int line = 0; line < t.cell_height; ++line) {
      uint8_t bits = hidden ? uint8_t{0} : font.row(code, line);
      bool solid = (look.underline && !hidden && line == t.cell_height - 1) ||
                   (cursor && cell == cursor_cell && line >= cursor_first && line <= cursor_last);
      // Straight into the row: a window draws a picture at every change.
      uint8_t* out = &pic.rgb[(static_cast<size_t>(top + line) * pic.width + left) * 3];
      for (int x = 0; x < t.cell_width; ++x) {
        bool on = false;
        if (x < 8)
          on = (bits & (0x80 >> x)) != 0;
        else
          on = line_drawing && (bits & 0x01) != 0;
        const Rgb& c = on || solid ? look.fg : look.bg;
        for (int i = 0; i < t.scale_x; ++i) {
          *out++ = c.r;
          *out++ = c.g;
          *out++ = c.b;
        }
      }
    }
  }
}

Rgb graphics_colour(const GraphicsModeInfo& mode, uint8_t colour) {
  switch (mode.colours) {
    case 2: return colour ? kPcPalette[15] : kPcPalette[0];
    case 4: return kCgaPalette1[colour & 3];
    default: return kPcPalette[colour & 15];
  }
}

Picture render_graphics_screen(const Machine& m) {
  std::optional<GraphicsPixels> pixels = read_graphics_pixels(m);
  if (!pixels) return Picture{};
  const GraphicsModeInfo& mode = *pixels->mode;
  // The CGA's 200 lines show twice, for the monitor's aspect, as its text pictures
  // do, and its 320-pixel modes double across; the EGA and VGA modes are drawn as
  // they are.
  int scale_x = 640 / mode.width;
  int scale_y = mode.layout == PixelLayout::cga_banks ? 2 : 1;
  Picture pic(mode.width * scale_x, mode.height * scale_y);
  for (int y = 0; y < mode.height; ++y)
    for (int x = 0; x < mode.width; ++x)
      pic.fill(x * scale_x, y * scale_y, scale_x, scale_y, graphics_colour(mode, pixels->at(x, y)));
  return pic;
}

}  // namespace pc
