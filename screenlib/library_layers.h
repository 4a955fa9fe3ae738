#pragma once
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "screenlib/screenlib.h"

namespace screenlib {

// The library on the layers it stands on, in virtual time, without a program
// around it: for the tests, fuzz targets and benchmarks that drive the
// library's routines directly.
struct LibraryLayers {
  explicit LibraryLayers(pc::AdapterKind adapter = pc::AdapterKind::vga)
      : machine(pc::MachineConfig{adapter, pc::Clock::Kind::virtual_time}),
        runtime(machine),
        dos(machine, runtime, dos_config, {}, true),
        console(machine, runtime),
        lib(machine, console, dos, runtime) {}

  pc::DosConfig dos_config;
  pc::Machine machine;
  pc::Runtime runtime;
  pc::Dos dos;
  pc::Console console;
  ScreenLib lib;
};

}  // namespace screenlib
