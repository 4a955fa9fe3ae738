/*
 * Loads the codecs module once and remembers the outcome, failure included.
 */
#include "platform/modules/codecs.h"
#include "platform/modules/module_loader.h"

namespace pc {

namespace {

constexpr const char* kModuleName = "libpc_codecs.so";

}  // namespace

const Codecs* load_codecs(std::string& why) {
  static std::string reason;
  // The initialiser runs only at the first call, so a failed load is not retried; later calls get
  // the kept reason.
  static const Codecs* table = []() -> const Codecs* {
    auto entry = reinterpret_cast<CodecsEntry>(load_module_entry(kModuleName, kCodecsEntry, reason));
    if (entry == nullptr) {
      reason = "the codecs module " + reason;
      return nullptr;
    }
    return entry();
  }();
  why = reason;
  return table;
}

}  // namespace pc
