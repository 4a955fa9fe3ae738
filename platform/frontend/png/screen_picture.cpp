/*
 * Picks the renderer by the current video mode and hands its picture to write_png; text mode first
 * loads a font of the adapter's glyph height and stops if that fails.
 */
#include "platform/frontend/png/screen_picture.h"

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/png_writer.h"
#include "platform/frontend/png/screen_render.h"

namespace pc {

std::string write_screen_picture(const Machine& m, const std::string& path, const std::string& font_dir) {
  if (m.graphics_mode()) return write_png(render_graphics_screen(m), path);
  PcFont font;
  std::string error = load_pc_font(glyph_height(m.adapter().kind), font_dir, font);
  if (!error.empty()) return "cannot write " + path + ": " + error;
  return write_png(render_text_screen(m, font), path);
}

}  // namespace pc
