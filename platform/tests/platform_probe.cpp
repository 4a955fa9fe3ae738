// A program for the platform's own end-to-end tests: it shows a line on the
// screen and one on standard output, then, by its argument: reads a key and
// ends normally, or ("poll") tests for a key until it comes and reads it, or
// ("throw") ends by a C++ exception escaping its body, or ("echo") writes every
// line typed to standard output until an empty one, or ("busy") writes dots
// without end, never looking for a key, or ("graphics") draws a line in the
// adapter's graphics mode, and after a key goes back to the text screen
// (saying so) and reads one more, or ("memory") asks for memory a mebibyte at a
// time until there is none (its test limits the address space; never touched,
// the memory costs nothing).
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"platform_probe"}, [](pc::Pc& pc) {
    const std::vector<std::string>& args = pc.dos.args();
    std::string mode = args.empty() ? "" : args[0];
    pc.console.write(mode == "echo" ? "Type lines; an empty line ends the probe."
                                    : "Press a key to end the probe.");
    pc.dos.write_stdout("probe started\r\n");
    if (mode == "echo") {
      for (;;) {
        pc.console.write_line();
        std::string line = pc.console.read_line();
        if (line.empty()) return;
        pc.dos.write_stdout(line + "\r\n");
      }
    }
    while (mode == "busy") pc.console.write(".");
    if (mode == "graphics") {
      pc::Graphics graphics(pc.machine);
      graphics.start();
      graphics.line(0, 100, 639, 100);
      pc.console.read_key();
      graphics.close();
      pc.console.write(" Text again.");
    }
    if (mode == "memory") {
      std::vector<std::unique_ptr<char[]>> held;
      for (int i = 0; i < 1 << 16; ++i) held.emplace_back(new char[1 << 20]);
    }
    if (mode == "poll") {
      while (!pc.console.key_pressed()) {
      }
    }
    pc.console.read_key();
    if (mode == "throw") throw std::out_of_range("probe");
  });
}
