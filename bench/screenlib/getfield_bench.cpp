// Keys per second through getfield against a bare GetKey loop over the same key
// script, on the headless front-end: the ratio is the field editor's own cost
// per key on top of the keyboard path every key takes anyway.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

// getfield_bench [script rounds] [repeats]
int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
  int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  std::string script;
  for (int i = 0; i < rounds; ++i) script += std::string(kTextPart) + kRealPart;
  std::optional<pc::ScriptError> error;
  pc::KeyScript checked = pc::KeyScript::from_text(script, error);
  if (error) {
    std::fprintf(stderr, "bad script: %s\n", error->message.c_str());
    return 1;
  }
  size_t keys = count_keystrokes(checked);

  size_t read = 0;
  auto bare_run = [&] {
    Rig bare;
    read = 0;
    return seconds_until_script_ends(bare, script, [&] {
      bare.lib.GetKey();
      ++read;
    });
  };
  auto edit_run = [&] {
    Rig edit;
    bool text = true;
    return seconds_until_script_ends(edit, script, [&] {
      screenlib::BoundedString s{40, ""};
      if (text)
        edit.lib.getfield(10, 5, screenlib::Reverse, 40, screenlib::STRINGS, "", s);
      else
        edit.lib.getfield(10, 7, screenlib::Reverse, 10, screenlib::REALS, "", s);
      text = !text;
    });
  };

  // One of each to warm the caches and the allocator, then the two take turns
  // going first, so that a change in the machine's load falls on both.
  (void)bare_run();
  (void)edit_run();
  std::vector<double> bare_s, edit_s, ratios;
  for (int r = 0; r < repeats; ++r) {
    double b = 0;
    double e = 0;
    if (r % 2 == 0) {
      b = bare_run();
      e = edit_run();
    } else {
      e = edit_run();
      b = bare_run();
    }
    bare_s.push_back(b);
    edit_s.push_back(e);
    ratios.push_back(e / b);
  }
  double bare_med = median(bare_s);
  double edit_med = median(edit_s);
  auto per_key_us = [&](double seconds) { return 1e6 * seconds / static_cast<double>(keys); };
  std::printf("keystrokes in script:  %zu (bare loop read %zu keys), %d repeats\n", keys, read, repeats);
  std::printf("bare GetKey loop:      %.0f keys/s (%.2f us/key, median)\n",
              static_cast<double>(keys) / bare_med, per_key_us(bare_med));
  std::printf("getfield:              %.0f keys/s (%.2f us/key, median)\n",
              static_cast<double>(keys) / edit_med, per_key_us(edit_med));
  std::printf("getfield / bare ratio: median %.2f (repeats %.2f to %.2f); editor's own cost %.2f us/key\n",
              median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), per_key_us(edit_med - bare_med));
  return 0;
}
