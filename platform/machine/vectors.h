#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/far_ptr.h"
#include "platform/machine/memory.h"
#include "platform/machine/registers.h"

namespace pc {

// The interrupt vectors the BIOS, the console and the programs use.
namespace vec {
inline constexpr uint8_t kTimer = 0x08;     // IRQ 0, the 18.2 Hz tick
inline constexpr uint8_t kKeyboard = 0x09;  // IRQ 1, one byte from port 0x60
inline constexpr uint8_t kVideoService = 0x10;
inline constexpr uint8_t kKeyboardService = 0x16;
inline constexpr uint8_t kCtrlBreak = 0x1B;  // called by the keyboard interrupt on Ctrl-Break
inline constexpr uint8_t kUserTick = 0x1C;   // called by the timer interrupt on every tick
}  // namespace vec

// Code the machine can jump to. A handler is a C++ callable registered at a
// synthetic far address; the interrupt vector table in low memory holds those
// addresses, so a program can save a vector, install its own, chain to the old one
// and put it back exactly as on the PC.
using InterruptHandler = std::function<void(Registers&)>;

class InterruptVectors {
 public:
  explicit InterruptVectors(Memory& memory) : memory_(memory) {}

  // The segment decides who owns the code: BIOS handlers live in F000, program
  // handlers in the program's own segment. Addresses are never reused.
  FarPtr register_bios(std::string name, InterruptHandler handler);
  FarPtr register_program(std::string name, InterruptHandler handler);

  FarPtr get(uint8_t vector) const {
    uint32_t at = uint32_t{vector} * 4;
    return FarPtr{memory_.unnoticed16(at + 2), memory_.unnoticed16(at)};
  }
  void set(uint8_t vector, FarPtr target);
  // Every vector to `target`, the table written as one run (the boot's).
  void set_all(FarPtr target);

  // Transfers control to the code at `target` (a far call with an interrupt frame).
  // Jumping to an address where no code was registered is a machine fault.
  void call(FarPtr target, Registers& regs) const;
  void invoke(uint8_t vector, Registers& regs) const { call(get(vector), regs); }

  bool is_registered(FarPtr target) const { return find(target) != nullptr; }
  std::string name_of(FarPtr target) const;

  static constexpr uint16_t kBiosSegment = 0xF000;
  static constexpr uint16_t kProgramSegment = 0x1000;

 private:
  struct Entry {
    std::string name;
    InterruptHandler handler;
  };
  // The code registered in one segment, 16 bytes apart from `first_off` on, in
  // the order it was registered. Each entry stays where it is while a handler
  // registers more, so a call runs the handler in place.
  struct Segment {
    uint16_t seg;
    uint16_t first_off;
    std::vector<std::unique_ptr<const Entry>> entries;
    uint32_t first_linear() const { return (uint32_t{seg} << 4) + first_off; }
  };
  static FarPtr add(Segment& segment, std::string name, InterruptHandler handler);
  const Entry* find(FarPtr target) const;

  Memory& memory_;
  Segment bios_{kBiosSegment, 0x1000, {}};
  Segment program_{kProgramSegment, 0x0100, {}};
};

// The code at a far address that nobody registered: the virtual CPU would run off
// into the weeds, so the run stops with a clear message instead.
struct MachineFault {
  std::string message;
};

}  // namespace pc
