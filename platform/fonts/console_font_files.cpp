// The character generator read from the host's console font files (the
// browser build has its fonts built in instead).
#include "platform/fonts/pc_font.h"
#include "platform/modules/codecs.h"

namespace pc {

std::string load_pc_font(int height, const std::string& font_dir, PcFont& font) {
  // Without the module that reads compressed files no font can be read, and
  // that, not a missing package, is what to say.
  std::string unavailable;
  if (load_codecs(unavailable) == nullptr) return "console fonts cannot be read: " + unavailable;
  std::vector<PsfFont> fonts;
  for (const std::string& name : console_font_names(height)) {
    PsfFont f;
    // A damaged or missing font in the list is passed over; the others may still
    // cover every code.
    if (load_psf_file(font_dir + "/" + name + ".psf.gz", f).empty() && f.width == 8 && f.height == height)
      fonts.push_back(std::move(f));
  }
  if (fonts.empty()) return std::string("no console font found; install ") + kConsoleFontPackage;
  font = build_pc_font(fonts, height);
  return {};
}

}  // namespace pc
