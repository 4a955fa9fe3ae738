// The browser build's one module: every program of the suite, chosen by name
// (the first argument; the rest are the program's own). Each program's main()
// is compiled under a name of its own (web/CMakeLists.txt), unchanged.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

namespace {

using ProgramMain = int (*)(int, char**);

}  // namespace

// web_programs.inc, made from programs.txt, names each program as
// PC_WEB_PROGRAM(name).
#define PC_WEB_PROGRAM(name) int pc_web_main_##name(int argc, char** argv);
#include "web_programs.inc"
#undef PC_WEB_PROGRAM

namespace {

struct Program {
  const char* name;
  ProgramMain main;
};
#define PC_WEB_PROGRAM(name) {#name, pc_web_main_##name},
constexpr Program kPrograms[] = {
#include "web_programs.inc"
};
#undef PC_WEB_PROGRAM

// The page is given the host's output a line at a time; what the program
// left without a line end (sortdir's listing is one run of text) is given now.
// clang-format off
EM_JS(void, flush_host_output, (), {
  for (const fd of [1, 2]) {
    const stream = FS.streams[fd];
    if (stream && stream.tty && stream.tty.ops.flush) stream.tty.ops.flush(stream.tty);
  }
});
// clang-format on

// The page (or the node runner) learns how the program ended.
// clang-format off
EM_JS(void, program_ended, (int status), {
  if (Module.onProgramEnd) Module.onProgramEnd(status);
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  const char* name = argc >= 2 ? argv[1] : "";
  for (const Program& p : kPrograms) {
    if (std::strcmp(p.name, name) != 0) continue;
    int status = p.main(argc - 1, argv + 1);
    std::fflush(stdout);
    flush_host_output();
    program_ended(status);
    return status;
  }
  std::fprintf(stderr, "there is no program named '%s'; the programs:", name);
  for (const Program& p : kPrograms) std::fprintf(stderr, " %s", p.name);
  std::fprintf(stderr, "\n");
  program_ended(2);
  return 2;
}
