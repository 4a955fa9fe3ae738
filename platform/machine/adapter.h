#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

enum class AdapterKind { vga, ega, cga, mda };

// Raster timing of one adapter's text mode, for the status port's blanking bits.
struct RasterTiming {
  double line_us;          // one scan line, blanking included
  double active_fraction;  // part of a line that is displayed
  int total_lines;         // per frame
  int active_lines;
  int retrace_first;  // vertical retrace: lines [retrace_first, retrace_last]
  int retrace_last;
};

struct AdapterInfo {
  AdapterKind kind;
  uint8_t text_mode;         // mode set at power-on: 3, or 7 for MDA
  uint16_t text_segment;     // B800 or B000
  int text_pages;            // 4096-byte pages of text memory
  uint16_t equipment_video;  // bits 4-5 of the equipment word
  uint16_t crtc_port;        // 3D4 or 3B4
  uint16_t status_port;      // 3DA or 3BA
  bool snow;                 // writes outside retrace disturb the display
  bool has_colour_graphics;  // CGA modes 4-6 available
  RasterTiming timing;
};

const AdapterInfo& adapter_info(AdapterKind kind);

// Bytes of text memory the display controller counts within before its
// addresses wrap: the adapter's own memory, whatever pages the BIOS offers.
constexpr uint32_t text_memory_bytes(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::mda: return 0x1000;
    case AdapterKind::cga: return 0x4000;
    default: return 0x8000;
  }
}
[[nodiscard]] std::optional<AdapterKind> parse_adapter(std::string_view name);
std::string_view adapter_name(AdapterKind kind);

}  // namespace pc
