/*
 * Turns pasted text into key bytes: printable stretches gather in run and go through keys.text,
 * with Enter or Tab chords put between them.
 */
#include "platform/frontend/web/paste_keys.h"

#include <string>

namespace pc {

void paste_keys(std::string_view text, WindowKeys& keys, std::vector<uint8_t>& out) {
  if (text.size() > kMaxPasteBytes) return;
  std::string run;
  auto flush = [&] {
    if (!run.empty()) keys.text(run.c_str(), out);
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n' || c == '\t') {
      // Text gathered so far must go out before the chord, or the keys would change order.
      flush();
      std::vector<uint8_t> chord = chord_bytes(Chord{c == '\t' ? key::kTab : key::kEnter, Modifiers{}});
      out.insert(out.end(), chord.begin(), chord.end());
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    run += c;
  }
  flush();
}

}  // namespace pc
