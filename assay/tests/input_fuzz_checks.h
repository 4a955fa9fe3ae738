#pragma once
#include <cstddef>
#include <cstdint>

namespace assay::testing {

// One fuzz input through the number reader and the curve file loader, with the
// properties that must hold for any bytes; a broken one traps. Shared by the
// libFuzzer target and the test that replays generated inputs in every build.
void CheckAssayInput(const uint8_t* data, size_t size);

}  // namespace assay::testing
