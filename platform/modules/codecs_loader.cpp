#include <dlfcn.h>

#include "platform/modules/codecs.h"
#include "platform/modules/module_loader.h"

namespace pc {

namespace {

constexpr const char* kModuleName = "libpc_codecs.so";

}  // namespace

const Codecs* load_codecs(std::string& why) {
  static std::string reason;
  static const Codecs* table = []() -> const Codecs* {
    void* module = load_module(kModuleName, PC_CODECS_MODULE_PATH, reason);
    if (module == nullptr) {
      if (reason.empty())
        reason = std::string("the module ") + kModuleName +
                 " for PNG pictures and compressed fonts is missing" + " (not beside the program, nor in " +
                 PC_CODECS_MODULE_PATH + ")";
      return nullptr;
    }
    auto entry = reinterpret_cast<CodecsEntry>(dlsym(module, kCodecsEntry));
    if (entry == nullptr) {
      reason = std::string("the module ") + kModuleName + " has no " + kCodecsEntry;
      return nullptr;
    }
    return entry();
  }();
  why = reason;
  return table;
}

}  // namespace pc
