#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/frontend/terminal/key_decoder.h"
#include "platform/frontend/terminal/key_mapper.h"

// Any bytes, split into two reads at the first byte's value, then a quiet line
// and, for a paste left open, the longer quiet that ends it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  pc::KeyDecoder decoder;
  pc::KeyMapper mapper;
  std::vector<pc::TermEvent> events;
  size_t split = size > 0 ? data[0] % (size + 1) : 0;
  if (size > 1 && (data[1] & 1)) decoder.set_kitty_events(true);
  decoder.feed(in.substr(0, split), events);
  decoder.feed(in.substr(split), events);
  decoder.flush(events);
  // Only an unended paste may hold bytes after a quiet line, and never beyond its bounds.
  if (decoder.has_pending() || decoder.pending_bytes() > pc::KeyDecoder::kMaxPending ||
      decoder.paste_bytes() > pc::KeyDecoder::kMaxPaste)
    __builtin_trap();
  // A longer quiet ends the paste: nothing at all is held then.
  decoder.end_unended_paste(events);
  if (decoder.in_paste() || decoder.pending_bytes() != 0 || decoder.paste_bytes() != 0) __builtin_trap();
  std::vector<uint8_t> bytes;
  for (const pc::TermEvent& e : events) mapper.map(e, bytes);
  return 0;
}
