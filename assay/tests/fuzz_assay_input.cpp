#include <cstddef>
#include <cstdint>

#include "assay/tests/input_fuzz_checks.h"

// Any bytes through the number reader and the curve file loader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  assay::testing::CheckAssayInput(data, size);
  return 0;
}
