#pragma once
#include <cstdint>

namespace pc {

// A real-mode address: 16-bit segment and 16-bit offset.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;

  constexpr uint32_t linear() const { return (uint32_t{seg} << 4) + off; }
  constexpr bool is_nil() const { return seg == 0 && off == 0; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

}  // namespace pc
