#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/machine/adapter.h"
#include "platform/machine/bios/bios_data.h"
#include "platform/machine/clock.h"
#include "platform/machine/crtc.h"
#include "platform/machine/frontend.h"
#include "platform/machine/keyboard_controller.h"
#include "platform/machine/memory.h"
#include "platform/machine/pic.h"
#include "platform/machine/planar_video.h"
#include "platform/machine/ports.h"
#include "platform/machine/registers.h"
#include "platform/machine/speaker.h"
#include "platform/machine/vectors.h"
#include "platform/machine/video_modes.h"

namespace pc {

struct MachineConfig {
  AdapterKind adapter = AdapterKind::vga;
  Clock::Kind clock = Clock::Kind::virtual_time;
  // In real time, work (spend_us) takes as long as on the PC being modelled;
  // false lets it run as fast as the host can.
  bool paced = true;
};

// Ctrl+Alt+Del reached the BIOS: the virtual machine restarts, so the program ends
// at once, without its exit procedures.
struct MachineReset {};

// The host ended the run (a window's close button) on a machine that has no
// run-time to end it through the program's exit procedures.
struct HostEnd {
  int status = 0;
};
// The status of a run the host ended: what a shell shows for a program that
// SIGTERM ended (128 + 15).
inline constexpr int kHostEndStatus = 143;

// The virtual PC: memory, ports, interrupt vectors, interrupt controller, keyboard
// controller, display controller, speaker, clock and the BIOS that runs on them.
//
// Every call a program makes into the platform polls the machine: that is where
// hardware interrupts are delivered (one keyboard byte per poll, only while
// interrupts are enabled and the previous one got its end of interrupt), where the
// front-end is pumped for keys and where frames are presented.
class Machine {
 public:
  explicit Machine(const MachineConfig& config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Ports& ports() { return ports_; }
  InterruptVectors& vectors() { return vectors_; }
  const InterruptVectors& vectors() const { return vectors_; }
  Pic& pic() { return pic_; }
  KeyboardController& keyboard() { return keyboard_; }
  const KeyboardController& keyboard() const { return keyboard_; }
  Crtc& crtc() { return crtc_; }
  const Crtc& crtc() const { return crtc_; }
  Speaker& speaker() { return speaker_; }
  const Speaker& speaker() const { return speaker_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  const AdapterInfo& adapter() const { return *adapter_; }
  // The EGA and VGA sixteen-colour graphics memory; mapped at A000 in modes 10h and 12h.
  PlanarVideo& planar_video() { return planar_; }
  const PlanarVideo& planar_video() const { return planar_; }

  // The front-end is not owned; nullptr puts back the silent default.
  void set_frontend(FrontEnd* frontend);
  FrontEnd& frontend() { return *frontend_; }

  // The processor's interrupt flag.
  void cli() { interrupts_enabled_ = false; }
  void sti() { interrupts_enabled_ = true; }
  bool interrupts_enabled() const { return interrupts_enabled_; }
  bool in_hardware_interrupt() const { return hardware_depth_ > 0; }

  // Port access as a program does it (IN and OUT): each one is a call into the
  // platform and costs a microsecond of machine time.
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t value);

  // A software interrupt (INT n) through the vector table.
  void intr(uint8_t vector, Registers& regs);

  // A call into the platform that does nothing else: delivers what is due.
  void poll();
  // The machine time of the last poll: within a call into the platform, the
  // time of that call (the clock read once for it in real time).
  uint64_t poll_time_us() const { return clock_.is_virtual() ? clock_.now_us() : poll_time_us_; }
  // A key service found nothing to read; see FrontEnd::input_wanted. A blocking
  // wait lets the next keyboard byte in, as time passes for the waiting program.
  void wait_for_input(bool blocking);
  // Lets `ms` milliseconds pass, polling all the while.
  void delay_ms(uint32_t ms);
  // Work that takes `us` of machine time on the PC being modelled (a picture put,
  // a line), as a call into the platform. In virtual time the clock moves on by
  // `us`; in real time a paced machine waits until the host's time has caught up,
  // so that a person sees the PC's pace, and an unpaced one goes on at once.
  void spend_us(uint64_t us);
  // How many pieces of work spend_us was given: a program doing them is working,
  // whether or not they change memory (drawing outside the window changes none).
  uint64_t work_done() const { return work_done_; }
  // Changes whenever the program writes display memory or does work: what a
  // front-end watches to tell a working program from one that only polls.
  uint64_t activity() const { return memory_.video_generation() + work_done_; }
  // The program has read the timer's count in the data area since the last
  // tick (or no tick has come since power-on): a key-test loop may be counting
  // the ticks.
  bool tick_count_read() const { return memory_.read_noticed(); }
  // Ends the run as Ctrl+Alt+Del does.
  [[noreturn]] void reset();
  // The host ends the run with `status` (a window's close button): through the
  // handler the platform set, which ends the program as Halt does, exit
  // procedures first; without one, HostEnd is thrown.
  [[noreturn]] void end_by_host(int status);
  void set_host_end_handler(std::function<void(int)> handler) { host_end_ = std::move(handler); }

  // BIOS data area.
  // Reads of the timer's count are noticed (tick_count_read); the other
  // fields' need no look at the noticed range, and most offsets are constants.
  uint8_t bda8(uint16_t off) const {
    return reaches_ticks(off, 1) ? memory_.low8(bda::kBase + off) : memory_.unnoticed8(bda::kBase + off);
  }
  uint16_t bda16(uint16_t off) const {
    return reaches_ticks(off, 2) ? memory_.low16(bda::kBase + off) : memory_.unnoticed16(bda::kBase + off);
  }
  uint32_t bda32(uint16_t off) const {
    return bda16(off) | (uint32_t{bda16(static_cast<uint16_t>(off + 2))} << 16);
  }
  void set_bda8(uint16_t off, uint8_t v) { memory_.write8(bda::kBase + off, v); }
  void set_bda16(uint16_t off, uint16_t v) { memory_.write16(bda::kBase + off, v); }
  void set_bda32(uint16_t off, uint32_t v) { memory_.write32(bda::kBase + off, v); }

  // Display status as port 3DA (or 3BA) reports it at this moment: bit 0 blanking,
  // bit 3 vertical retrace.
  uint8_t display_status() const;
  bool in_blanking() const { return (display_status() & 1) != 0; }
  // Writes into CGA text memory while the display was drawing (what shows as snow).
  uint64_t snow_writes() const { return snow_writes_; }
  // The adapter's video-enable bit: with the display off, nothing shows as snow
  // (the BIOS turns it off while a mode set clears the memory).
  void set_display_enabled(bool on) { display_enabled_ = on; }

  // Power-on: clears memory, fills the vector table, the BIOS data area and sets
  // the adapter's text mode.
  void boot();

  // Shown video mode and where its memory is.
  uint8_t video_mode() const { return bda8(bda::kVideoMode); }
  bool graphics_mode() const { return graphics_mode_info(video_mode()) != nullptr; }
  uint16_t text_segment() const { return video_mode() == 7 ? 0xB000 : 0xB800; }

 private:
  static constexpr bool reaches_ticks(uint16_t off, uint16_t size) {
    return off + size > bda::kTicks && off < bda::kTicks + 4;
  }
  // Marks one call a program makes into the platform. However many times the
  // platform polls inside it, the keyboard delivers at most one byte per call, as
  // a person's fingers would: a key's make and break never arrive inside one key
  // test.
  class PlatformCall {
   public:
    explicit PlatformCall(Machine& m) : m_(m) {
      if (m_.call_depth_++ == 0) m_.keyboard_byte_this_call_ = false;
    }
    ~PlatformCall() { --m_.call_depth_; }
    PlatformCall(const PlatformCall&) = delete;
    PlatformCall& operator=(const PlatformCall&) = delete;

   private:
    Machine& m_;
  };
  void poll_inside_call();
  void install_ports();
  void deliver_hardware_interrupts(uint64_t now);
  void plan_next_present();
  // The timer's vectors are the BIOS's own: a tick then changes nothing but
  // the count in the data area.
  bool bios_keeps_ticks() const;
  // Brings the BIOS's count up to the ticks due, in one go, where only the BIOS
  // sees them.
  void deliver_ticks_missed_asleep();
  // What the BIOS's timer handler does to the data area for `n` ticks.
  void count_ticks(uint64_t n);
  // Counts the ticks delivered, and works out when the next one is due.
  void set_ticks_delivered(uint64_t ticks);
  // When the next hardware interrupt could be delivered (now, for a keyboard
  // byte waiting); UINT64_MAX when none can be (interrupts off, inside one).
  uint64_t next_interrupt_us() const;
  void raise_irq(int irq, uint8_t vector);

  MachineConfig config_;
  const AdapterInfo* adapter_;
  Memory memory_;
  Ports ports_;
  InterruptVectors vectors_;
  Pic pic_;
  KeyboardController keyboard_;
  Crtc crtc_;
  Speaker speaker_;
  PlanarVideo planar_;
  Clock clock_;
  FrontEnd null_frontend_;
  FrontEnd* frontend_;

  bool interrupts_enabled_ = true;
  int hardware_depth_ = 0;
  int call_depth_ = 0;
  bool keyboard_byte_this_call_ = false;
  uint8_t system_control_ = 0;  // last value written to port 0x61
  uint64_t ticks_delivered_ = 0;
  uint64_t next_tick_us_ = 0;  // the machine time at which one more tick is due
  uint64_t next_pump_us_ = 0;  // real time: the front-end is pumped at most once a millisecond
  uint64_t poll_time_us_ = 0;
  uint64_t last_present_us_ = 0;
  uint64_t next_present_us_ = 0;  // the front-end's frame interval after the last present
  uint64_t snow_writes_ = 0;
  bool display_enabled_ = true;
  uint64_t work_done_ = 0;
  uint64_t paced_until_us_ = 0;
  std::function<void(int)> host_end_;
};

}  // namespace pc
