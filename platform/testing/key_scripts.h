#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/input/key_script.h"

namespace pc::testing {

// A test's key script, checked: a mistake in it fails the test loudly instead of
// typing less than the test meant.
inline KeyScript script_for_test(const std::string& text) {
  std::optional<ScriptError> error;
  KeyScript script = KeyScript::from_text(text, error);
  if (error) {
    throw std::runtime_error("bad test script at position " + std::to_string(error->position) + ": " +
                             error->message);
  }
  return script;
}

}  // namespace pc::testing
