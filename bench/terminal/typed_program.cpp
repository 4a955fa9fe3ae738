/*
 * Runs a program under an optional tool and steps it to the measured screen, handing the caller a
 * child whose output so far has been consumed.
 */
#include "bench/terminal/typed_program.h"

#include <cstdio>

namespace bench {

std::unique_ptr<PtyChild> start_typed(const TypedProgram& p, const std::vector<std::string>& prefix,
                                      std::chrono::milliseconds patience, std::chrono::milliseconds settle) {
  std::vector<std::string> argv = prefix;
  argv.insert(argv.end(), p.argv.begin(), p.argv.end());
  auto child = std::make_unique<PtyChild>(argv, p.dir, p.env);
  if (!child->read_until(p.ready, patience)) {
    // A failed read_until leaves seen() uncleared, so the count covers all that came.
    std::fprintf(stderr, "%s: never showed \"%s\" (%zu bytes came)\n", p.name.c_str(), p.ready.c_str(),
                 child->seen().size());
    return nullptr;
  }
  child->drain(settle);
  if (!p.to_wait.empty()) {
    child->type(p.to_wait);
    child->drain(settle);
  }
  return child;
}

}  // namespace bench
