#include "platform/machine/adapter.h"

#include "platform/machine/ports.h"

namespace pc {

namespace {
// Timings from the adapters' dot clocks: CGA 14.318 MHz / 912 dots a line, 262
// lines (15.7 kHz, 60 Hz); EGA 21.85 kHz, 364 lines; VGA 31.47 kHz, 449 lines
// (70 Hz text); MDA 18.43 kHz, 370 lines (50 Hz).
// clang-format off
constexpr AdapterInfo kVga{
    AdapterKind::vga, 3, 0xB800, 8, 2, port::kColourCrtcIndex, port::kColourStatus, false, true, {31.778, 0.794, 449, 400, 412, 413}};
constexpr AdapterInfo kEga{
    AdapterKind::ega, 3, 0xB800, 8, 2, port::kColourCrtcIndex, port::kColourStatus, false, true, {45.76, 0.78, 364, 350, 354, 355}};
constexpr AdapterInfo kCga{
    AdapterKind::cga, 3, 0xB800, 4, 2, port::kColourCrtcIndex, port::kColourStatus, true, true, {63.695, 0.702, 262, 200, 224, 239}};
constexpr AdapterInfo kMda{
    AdapterKind::mda, 7, 0xB000, 7, 3, port::kMonoCrtcIndex, port::kMonoStatus, false, false, {54.25, 0.815, 370, 350, 354, 369}};
// clang-format on
}  // namespace

const AdapterInfo& adapter_info(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::ega: return kEga;
    case AdapterKind::cga: return kCga;
    case AdapterKind::mda: return kMda;
    case AdapterKind::vga: break;
  }
  return kVga;
}

std::optional<AdapterKind> parse_adapter(std::string_view name) {
  if (name == "vga") return AdapterKind::vga;
  if (name == "ega") return AdapterKind::ega;
  if (name == "cga") return AdapterKind::cga;
  if (name == "mda") return AdapterKind::mda;
  return std::nullopt;
}

std::string_view adapter_name(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::ega: return "ega";
    case AdapterKind::cga: return "cga";
    case AdapterKind::mda: return "mda";
    case AdapterKind::vga: break;
  }
  return "vga";
}

}  // namespace pc
