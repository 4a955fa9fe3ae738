#pragma once
#include <string>

#include "platform/fuzz_scratch_dir.h"
#include "platform/pc.h"

namespace pc {

// One headless PC for a whole fuzz run, in a scratch working directory, put
// back to its state after start-up before each input: booting afresh costs
// far more than most inputs.
struct FuzzPc {
  explicit FuzzPc(const char* name)  // a literal: the PC keeps the pointer
      : dir(name), pc(settings(), ProgramInfo{name}, {}), booted(pc.machine.memory()) {}

  // Memory as after start-up, no tones heard, no I/O error pending.
  Pc& fresh() {
    pc.machine.memory() = booted;
    pc.machine.speaker().clear_log();
    pc.runtime.clear_io_error();
    return pc;
  }

  static Settings settings() {
    Settings s;
    s.frontend = FrontEndKind::headless;
    return s;
  }

  FuzzScratchDir dir;  // first: the PC's DOS takes its current directory at the start
  Pc pc;
  Memory booted;
};

}  // namespace pc
