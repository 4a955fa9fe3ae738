// The character generators of a build whose fonts are built in: the folder
// the caller names is not looked at.
#include "platform/fonts/builtin_fonts.h"

#include "platform/fonts/pc_font.h"

namespace pc {

std::string load_pc_font(int height, const std::string&, PcFont& font) {
  for (const BuiltinFont& builtin : kBuiltinFonts) {
    if (builtin.height != height) continue;
    font.height = height;
    font.rows.assign(builtin.rows, builtin.rows + size_t{256} * static_cast<size_t>(height));
    font.missing.assign(builtin.missing, builtin.missing + builtin.missing_count);
    return {};
  }
  return "no built-in font has cells " + std::to_string(height) + " lines high";
}

}  // namespace pc
