// A program for the window front-end's tests, ending the way its arguments say:
//   tone HZ MS    the speaker at HZ for MS milliseconds, then the end
//   bell          the BIOS's bell (character 7 written), then the end
// Both say on standard output how long the machine kept the speaker on ("tone
// lasted N us", on its clock), which in a window is the host's time: a busy
// machine may let a delay end late, and the sound must follow what was done.
//   wait          a line on the screen, an exit procedure that says it ran on
//                 standard output, "probe waits" there, and a key read
//   wait-again    the same, and the exit procedure reads a key too
#include <string>

#include "platform/pc.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, {"window_probe"}, [](pc::Pc& pc) {
    const std::vector<std::string>& args = pc.dos.args();
    std::string what = args.empty() ? "wait" : args[0];
    auto say_tone = [&pc] {
      const auto& tones = pc.machine.speaker().tones();
      uint64_t length_us = tones.empty() ? 0 : tones.back().length_us;
      pc.dos.write_stdout("tone lasted " + std::to_string(length_us) + " us\r\n");
    };
    if (what == "tone" && args.size() == 3) {
      pc.console.sound(static_cast<uint32_t>(std::stoul(args[1])));
      pc.console.delay(static_cast<uint32_t>(std::stoul(args[2])));
      pc.console.no_sound();
      say_tone();
      return;
    }
    if (what == "bell") {
      pc.console.write("\a");
      say_tone();
      return;
    }
    pc::FarPtr saved = pc.runtime.exit_proc();
    bool read_again = what == "wait-again";
    pc::FarPtr mine = pc.runtime.register_exit_proc("probe_exit", [&pc, saved, read_again] {
      pc.runtime.set_exit_proc(saved);
      pc.dos.write_stdout("exit procedure ran with code " + std::to_string(pc.runtime.exit_code()) + "\r\n");
      if (read_again) pc.console.read_key();
    });
    pc.runtime.set_exit_proc(mine);
    pc.console.write("Press a key to end the probe.");
    pc.dos.write_stdout("probe waits\r\n");
    pc.dos.flush_stdout();
    pc.console.read_key();
  });
}
