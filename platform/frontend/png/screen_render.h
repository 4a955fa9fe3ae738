#pragma once
#include <array>
#include <cstdint>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/picture.h"
#include "platform/machine/machine.h"
#include "platform/machine/video_modes.h"

namespace pc {

// The 16 colours of the colour adapters' text attributes and the BIOS palette.
extern const std::array<Rgb, 16> kPcPalette;

// The monochrome display's three shades.
inline constexpr Rgb kMonoBlack{0x00, 0x00, 0x00};
inline constexpr Rgb kMonoNormal{0xAA, 0xAA, 0xAA};
inline constexpr Rgb kMonoBright{0xFF, 0xFF, 0xFF};

// How one text attribute shows. With blinking enabled bit 7 blinks the
// character (BlinkPhase says which phase a picture shows); with it disabled bit
// 7 makes the background bright.
struct CellLook {
  Rgb fg;
  Rgb bg;
  bool underline = false;
};
CellLook colour_cell_look(uint8_t attr, bool blink_enabled);
CellLook mono_cell_look(uint8_t attr, bool blink_enabled);

// Lines of the glyphs a text cell shows: VGA 16, EGA and MDA 14. The CGA's
// cells are 8 lines, but a picture doubles its lines for the monitor's aspect,
// so its cells are drawn with the 16-line glyphs; the 8-line console fonts draw
// several of code page 437's Greek letters and symbols as other characters.
int glyph_height(AdapterKind adapter);

// Pixels across one text cell of the adapter's 80-column modes: 9 on the VGA
// and the MDA, 8 on the EGA and the CGA.
int text_cell_width(AdapterKind adapter);

// The phase of the display's blinking a picture shows: a file shows the "on"
// phase of both, a window shows them in turn.
struct BlinkPhase {
  bool characters_on = true;  // characters with attribute bit 7 show (blinking enabled)
  bool cursor_on = true;
};

// The text page the display controller shows, with its cursor. Cells are 9
// pixels wide on the VGA and the MDA (the ninth column repeats the eighth for
// the line-drawing codes C0h-DFh, else it is background) and 8 on the EGA and
// the CGA. 40-column modes double every pixel across, so that the pictures of
// both widths of an adapter are as wide.
Picture render_text_screen(const Machine& machine, const PcFont& font, BlinkPhase phase = {});

// Rows `first_row` to `last_row` (0-24) of the text screen drawn anew into
// `picture`, which render_text_screen made for the same mode: where only those
// rows changed since, the picture render_text_screen would make now.
void redraw_text_rows(const Machine& machine, const PcFont& font, BlinkPhase phase, int first_row,
                      int last_row, Picture& picture);

// How a colour number of a graphics mode shows: mode 6 black and white, modes 4
// and 5 palette 1 in high intensity, the sixteen-colour modes the PC's 16 colours.
Rgb graphics_colour(const GraphicsModeInfo& mode, uint8_t colour);

// The graphics screen: the CGA modes 4, 5 (320x200, four colours) and 6 (640x200,
// two colours) doubled to 640x400; the EGA's 640x350 and the VGA's 640x480 in
// sixteen colours at their own size. Empty in a text mode.
Picture render_graphics_screen(const Machine& machine);

}  // namespace pc
