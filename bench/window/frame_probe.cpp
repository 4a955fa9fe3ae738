// The program the window benchmark watches: it changes one cell of video
// memory `count` times, 100 to 199 ms apart (so the changes fall anywhere
// between two frames), each time a letter and a background of its own, and
// notes the host's monotonic time of each change. At the end it writes those
// times (microseconds, one a line) to `file`.
//
//   frame_probe <count> <file>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pc.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"frame_probe"}, [](pc::Pc& pc) {
    const std::vector<std::string>& args = pc.dos.args();
    if (args.size() != 2) return;
    int count = std::stoi(args[0]);
    std::vector<long long> changed_us;
    // Settle first: the front-end's start is not what is measured.
    pc.console.delay(500);
    for (int k = 0; k < count; ++k) {
      pc.console.delay(static_cast<uint32_t>(100 + (k * 37) % 100));
      auto now = std::chrono::steady_clock::now().time_since_epoch();
      // Straight into video memory, as the programs write it: letters A-Z in
      // turn, backgrounds blue and green in turn.
      pc.machine.memory().write8(0xB8000, static_cast<uint8_t>('A' + k % 26));
      pc.machine.memory().write8(0xB8001, k % 2 == 0 ? 0x1F : 0x2F);
      changed_us.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    }
    pc.console.delay(300);
    std::ofstream out(args[1]);
    for (long long us : changed_us) out << us << '\n';
  });
}
