#pragma once
// A program a benchmark types into, on a pseudo-terminal of its own, and how
// it is brought to the screen that is measured.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/terminal/pty_child.h"

namespace bench {

struct TypedProgram {
  std::string name;
  std::vector<std::string> argv;
  std::string dir;
  std::vector<std::string> env;
  std::string ready;        // shown once the program waits for a key
  std::string to_wait;      // typed then, to reach the screen measured
  std::string letter;       // typed on that screen; Backspace takes it back
  std::string end;          // typed to end it, where it is not simply killed
  double most_seconds = 0;  // the longest its wait lasts (0: until a key)
};

// Starts the program, `prefix` before its own arguments (a tool it runs
// under), and brings it to the screen measured, `settle` after it showed
// `ready` and again after `to_wait`; null, and a line on standard error, when
// it never showed it within `patience`.
std::unique_ptr<PtyChild> start_typed(const TypedProgram& p, const std::vector<std::string>& prefix,
                                      std::chrono::milliseconds patience, std::chrono::milliseconds settle);

}  // namespace bench
