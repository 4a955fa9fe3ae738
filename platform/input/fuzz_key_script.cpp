// A libFuzzer entry point for the key-script grammar: any bytes as a script.
// The reader must end (every item consumes text), give steps of one or two
// bytes, agree with the whole-script check, and refuse in one line that names
// a position inside the script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/key_script.h"

namespace {

void require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  pc::KeyScriptReader reader(text);
  pc::ScriptStep step;
  size_t steps = 0;
  bool releases_only = false;
  while (reader.next(step)) {
    ++steps;
    require(step.position >= 1 && step.position <= size);
    if (step.kind == pc::ScriptStep::Kind::keys) require(step.keys.size >= 1 && step.keys.size <= 2);
    if (step.kind == pc::ScriptStep::Kind::snap) require(!step.file.empty());
    // Once only releases are left, nothing but releases may come.
    if (releases_only) require(step.release);
    releases_only = reader.only_releases_left();
  }
  // A script of n characters makes at most eight steps a character (a chord).
  require(steps <= pc::KeyScriptReader::kMaxItemSteps * size);
  std::optional<pc::ScriptError> checked = pc::check_key_script(text);
  require(checked.has_value() == reader.error().has_value());
  if (const auto& error = reader.error()) {
    require(error->position >= 1 && error->position <= size);
    require(!error->message.empty());
    for (char c : error->message) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  }
  return 0;
}
