// Keys per second through getfield against a bare GetKey loop over the same key
// script, on the headless front-end: the ratio is the field editor's own cost
// per key on top of the keyboard path every key takes anyway.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/frontend/headless.h"
#include "platform/input/key_script.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/settings.h"
#include "screenlib/library_layers.h"
#include "screenlib/screenlib.h"

namespace {

// Typing, moving and deleting in a 40-cell STRINGS field, then in a REALS field;
// each part ends with Tab. No key of it is refused, so no tone takes time.
constexpr const char* kTextPart =
    "The quick brown fox jumps<Home><Right><Right><Del><Del><End><BS><BS><Left><Left>xy"
    "<Home><Right><Right><Right>ab<Ctrl-Y>over the lazy dog<Tab>";
constexpr const char* kRealPart = "-123.45<Home><Right>.<End><BS>7<Left><Left>1<Tab>";

using Rig = screenlib::LibraryLayers;

// Keystrokes: a key going down that is not a modifier (a Shift around a capital
// letter belongs to the letter's stroke).
size_t count_keystrokes(const pc::KeyScript& script) {
  size_t n = 0;
  pc::KeyScriptReader reader = script.reader();
  pc::ScriptStep step;
  while (reader.next(step)) {
    if (step.kind != pc::ScriptStep::Kind::keys || step.release) continue;
    uint8_t code = step.keys.bytes[step.keys.size - 1];
    bool modifier = code == pc::scan::kLeftShift || code == pc::scan::kRightShift ||
                    code == pc::scan::kCtrl || code == pc::scan::kAlt;
    n += modifier ? 0 : 1;
  }
  return n;
}

template <typename Body>
double seconds_until_script_ends(Rig& rig, const std::string& text, Body body) {
  std::optional<pc::ScriptError> error;
  pc::HeadlessFrontEnd frontend(pc::KeyScript::from_text(text, error));
  rig.machine.set_frontend(&frontend);
  auto start = std::chrono::steady_clock::now();
  try {
    for (;;) body();
  } catch (const pc::ScriptEnd&) {
  }
  auto end = std::chrono::steady_clock::now();
  rig.machine.set_frontend(nullptr);
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 400;
  std::string script;
  for (int i = 0; i < rounds; ++i) script += std::string(kTextPart) + kRealPart;
  std::optional<pc::ScriptError> error;
  pc::KeyScript checked = pc::KeyScript::from_text(script, error);
  if (error) {
    std::fprintf(stderr, "bad script: %s\n", error->message.c_str());
    return 1;
  }
  size_t keys = count_keystrokes(checked);

  Rig bare;
  size_t read = 0;
  double bare_s = seconds_until_script_ends(bare, script, [&] {
    bare.lib.GetKey();
    ++read;
  });

  Rig edit;
  bool text = true;
  double edit_s = seconds_until_script_ends(edit, script, [&] {
    screenlib::BoundedString s{40, ""};
    if (text)
      edit.lib.getfield(10, 5, screenlib::Reverse, 40, screenlib::STRINGS, "", s);
    else
      edit.lib.getfield(10, 7, screenlib::Reverse, 10, screenlib::REALS, "", s);
    text = !text;
  });

  double bare_rate = static_cast<double>(keys) / bare_s;
  double edit_rate = static_cast<double>(keys) / edit_s;
  std::printf("keystrokes in script:  %zu (bare loop read %zu keys)\n", keys, read);
  std::printf("bare GetKey loop:      %.0f keys/s (%.2f us/key)\n", bare_rate,
              1e6 * bare_s / static_cast<double>(keys));
  std::printf("getfield:              %.0f keys/s (%.2f us/key)\n", edit_rate,
              1e6 * edit_s / static_cast<double>(keys));
  std::printf("getfield / bare ratio: %.2f (editor's own cost %.2f us/key)\n", edit_s / bare_s,
              1e6 * (edit_s - bare_s) / static_cast<double>(keys));
  return 0;
}
