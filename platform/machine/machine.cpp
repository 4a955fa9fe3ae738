#include "platform/machine/machine.h"

#include <algorithm>
#include <thread>

#include "platform/machine/bios/bios_keyboard.h"
#include "platform/machine/bios/bios_video.h"

namespace pc {

namespace {
// 1193182 Hz / 65536: the BIOS timer tick.
constexpr double kTicksPerUs = 1193182.0 / 65536.0 / 1e6;
// The BIOS's tick count wraps to 0 at midnight.
constexpr uint64_t kTicksPerDay = 0x1800B0;
// Polling the host for keys costs a system call; in real time a millisecond
// between looks is far below what a person can notice.
constexpr uint64_t kRealPumpIntervalUs = 1000;
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      adapter_(&adapter_info(config.adapter)),
      vectors_(memory_),
      clock_(config.clock),
      frontend_(&null_frontend_) {
  plan_next_present();
  install_ports();
  set_ticks_delivered(0);
  boot();
}

Machine::~Machine() = default;

void Machine::set_frontend(FrontEnd* frontend) {
  frontend_ = frontend ? frontend : &null_frontend_;
  plan_next_present();
}

void Machine::install_ports() {
  ports_.on_write(port::kPicCommand, [this](uint8_t v) {
    // Comparing the in-service state before and after the command shows whether it ended the
    // keyboard's interrupt. Only then is the last key byte logged as finished.
    bool keyboard_was = pic_.in_service(Pic::kKeyboardIrq);
    pic_.write_command(v);
    if (keyboard_was && !pic_.in_service(Pic::kKeyboardIrq)) keyboard_.end_of_interrupt();
  });
  ports_.on_read(port::kPicMask, [this] { return pic_.mask(); });
  ports_.on_write(port::kPicMask, [this](uint8_t v) { pic_.set_mask(v); });

  ports_.on_read(port::kKeyboardData, [this] { return keyboard_.data(); });
  ports_.on_read(port::kKeyboardStatus,
                 [this] { return static_cast<uint8_t>(0x1C | (keyboard_.has_pending() ? 1 : 0)); });
  ports_.on_read(port::kSystemControl, [this] {
    // Bit 4 toggles with memory refresh (every 15 us); bit 5 is timer 2's output.
    uint64_t now = clock_.now_us();
    uint8_t refresh = ((now / 15) & 1) ? 0x10 : 0;
    return static_cast<uint8_t>((system_control_ & 0x0F) | refresh);
  });
  ports_.on_write(port::kSystemControl, [this](uint8_t v) {
    // Only the change of bit 7 from 0 to 1 acknowledges a key. The old value is needed for that,
    // so the test comes before system_control_ is overwritten.
    if ((v & 0x80) && !(system_control_ & 0x80)) keyboard_.acknowledge();
    bool was = speaker_.sounding();
    system_control_ = v;
    speaker_.write_gate(v & 3, clock_.now_us());
    // The front-end hears about starts and stops only. A new divisor while the speaker sounds is
    // reported by the channel 2 handler below.
    if (was != speaker_.sounding()) frontend_->sound(speaker_.sounding() ? speaker_.frequency() : 0);
  });
  ports_.on_write(port::kPitCommand, [this](uint8_t v) { speaker_.write_command(v); });
  ports_.on_write(port::kPitChannel2, [this](uint8_t v) {
    speaker_.write_channel2(v, clock_.now_us());
    if (speaker_.sounding()) frontend_->sound(speaker_.frequency());
  });

  uint16_t crtc = adapter_->crtc_port;
  ports_.on_write(crtc, [this](uint8_t v) { crtc_.write_index(v); });
  ports_.on_read(crtc, [this] { return crtc_.index(); });
  ports_.on_write(static_cast<uint16_t>(crtc + 1), [this](uint8_t v) { crtc_.write_data(v); });
  ports_.on_read(static_cast<uint16_t>(crtc + 1), [this] { return crtc_.read_data(); });
  ports_.on_read(adapter_->status_port, [this] { return display_status(); });
  if (adapter_has_mode(adapter_->kind, 0x10)) install_planar_video_ports(ports_, planar_);

  if (adapter_->snow) {
    // Snow is counted only for writes that hit a visible text screen outside the blanking periods.
    memory_.set_write_watch(0xB8000, 0xBC000, [this](uint32_t) {
      if (display_enabled_ && !graphics_mode() && !in_blanking()) ++snow_writes_;
    });
  }
}

uint8_t Machine::display_status() const {
  const RasterTiming& t = adapter_->timing;
  double us = static_cast<double>(clock_.now_us());
  double frame_us = t.line_us * t.total_lines;
  double in_frame = us - frame_us * static_cast<double>(static_cast<uint64_t>(us / frame_us));
  int line = static_cast<int>(in_frame / t.line_us);
  double in_line = in_frame - line * t.line_us;
  bool vertical_blank = line >= t.active_lines;
  bool horizontal_blank = in_line >= t.line_us * t.active_fraction;
  bool retrace = line >= t.retrace_first && line <= t.retrace_last;
  uint8_t status = 0;
  // Bit 0 is set in either kind of blanking, bit 3 only during the vertical retrace lines.
  if (vertical_blank || horizontal_blank) status |= 0x01;
  if (retrace) status |= 0x08;
  return status;
}

uint8_t Machine::in(uint16_t port) {
  PlatformCall call(*this);
  // Polling comes first, so the value read reflects the time that passed and the interrupts just
  // handled.
  poll_inside_call();
  return ports_.in(port);
}

void Machine::out(uint16_t port, uint8_t value) {
  PlatformCall call(*this);
  poll_inside_call();
  ports_.out(port, value);
}

void Machine::intr(uint8_t vector, Registers& regs) {
  PlatformCall call(*this);
  poll_inside_call();
  vectors_.invoke(vector, regs);
}

void Machine::poll() {
  PlatformCall call(*this);
  poll_inside_call();
}

void Machine::poll_inside_call() {
  clock_.advance_us(1);
  // A hardware interrupt's handler reading its ports is not the program's
  // call: nothing can be delivered inside it, and the front-end is pumped and
  // shown at the program's next call.
  if (hardware_depth_ > 0) return;
  uint64_t now = clock_.now_us();
  poll_time_us_ = now;
  if (clock_.is_virtual() || now >= next_pump_us_) {
    next_pump_us_ = now + kRealPumpIntervalUs;
    frontend_->pump(*this);
  }
  deliver_hardware_interrupts(now);
  if (now >= next_present_us_) {
    last_present_us_ = now;
    plan_next_present();
    frontend_->present(*this);
  }
}

void Machine::plan_next_present() {
  uint64_t interval = frontend_->frame_interval_us();
  next_present_us_ = interval < UINT64_MAX - last_present_us_ ? last_present_us_ + interval : UINT64_MAX;
}

void Machine::deliver_hardware_interrupts(uint64_t now) {
  if (!interrupts_enabled_ || hardware_depth_ > 0 || (now < next_tick_us_ && !keyboard_.has_pending()))
    return;
  if (now >= next_tick_us_ && pic_.can_deliver(Pic::kTimerIrq)) {
    set_ticks_delivered(ticks_delivered_ + 1);
    raise_irq(Pic::kTimerIrq, vec::kTimer);
  }
  if (keyboard_.has_pending() && !keyboard_byte_this_call_ && pic_.can_deliver(Pic::kKeyboardIrq) &&
      interrupts_enabled_) {
    keyboard_byte_this_call_ = true;
    keyboard_.latch_next();
    raise_irq(Pic::kKeyboardIrq, vec::kKeyboard);
  }
}

void Machine::raise_irq(int irq, uint8_t vector) {
  // As the hardware does: the IRQ goes in service, the handler starts with
  // interrupts disabled, and IRET gives back the interrupted flags.
  pic_.begin_service(irq);
  bool saved = interrupts_enabled_;
  interrupts_enabled_ = false;
  ++hardware_depth_;
  // The destructor restores the depth and the flag even when the handler leaves by an exception,
  // as reset and end_by_host do.
  struct Restore {
    Machine& m;
    bool flag;
    ~Restore() {
      --m.hardware_depth_;
      m.interrupts_enabled_ = flag;
    }
  } restore{*this, saved};
  Registers regs;
  vectors_.invoke(vector, regs);
}

void Machine::wait_for_input(bool blocking) {
  // A blocking read cannot go on without the next byte, so it lifts the limit of one byte per
  // call.
  if (blocking) keyboard_byte_this_call_ = false;
  if (keyboard_.has_pending()) return;
  frontend_->input_wanted(*this, blocking);
  if (!clock_.is_virtual()) deliver_ticks_missed_asleep();
}

bool Machine::bios_keeps_ticks() const {
  return vectors_.get(vec::kTimer).seg == InterruptVectors::kBiosSegment &&
         vectors_.get(vec::kUserTick).seg == InterruptVectors::kBiosSegment;
}

void Machine::deliver_ticks_missed_asleep() {
  // A front-end sleeps through the ticks of a key read that nothing else can
  // see; the count in the data area is brought up to date before the program
  // looks at it. A program's own timer handler keeps getting one tick per call,
  // as it always does, and the front-end wakes for each of its ticks.
  uint64_t now = clock_.now_us();
  if (now < next_tick_us_ || !interrupts_enabled_ || hardware_depth_ > 0 ||
      !pic_.can_deliver(Pic::kTimerIrq) || !bios_keeps_ticks())
    return;
  auto ticks_due = static_cast<uint64_t>(static_cast<double>(now) * kTicksPerUs);
  count_ticks(ticks_due - ticks_delivered_);
  set_ticks_delivered(ticks_due);
}

void Machine::count_ticks(uint64_t n) {
  uint64_t ticks = bda32(bda::kTicks);
  // Whether the program looks at the count is told by its reads from here on.
  memory_.forget_reads();
  if (ticks + n < kTicksPerDay) {
    set_bda32(bda::kTicks, static_cast<uint32_t>(ticks + n));
    return;
  }
  // The tick that reaches a day's count starts it again from 0 and marks the
  // midnight; so does the first one after a count already past it.
  uint64_t to_midnight = ticks >= kTicksPerDay ? 1 : kTicksPerDay - ticks;
  set_bda8(bda::kMidnight, 1);
  set_bda32(bda::kTicks, static_cast<uint32_t>((n - to_midnight) % kTicksPerDay));
}

void Machine::set_ticks_delivered(uint64_t ticks) {
  ticks_delivered_ = ticks;
  // The first microsecond at which one more tick is due than were delivered.
  uint64_t want = ticks + 1;
  auto due = static_cast<uint64_t>(static_cast<double>(want) / kTicksPerUs);
  auto ticks_at = [](uint64_t us) { return static_cast<uint64_t>(static_cast<double>(us) * kTicksPerUs); };
  while (due > 0 && ticks_at(due - 1) >= want) --due;
  while (ticks_at(due) < want) ++due;
  next_tick_us_ = due;
}

uint64_t Machine::next_interrupt_us() const {
  if (!interrupts_enabled_ || hardware_depth_ > 0) return UINT64_MAX;
  if (keyboard_.has_pending() && pic_.can_deliver(Pic::kKeyboardIrq)) return clock_.now_us();
  return pic_.can_deliver(Pic::kTimerIrq) ? next_tick_us_ : UINT64_MAX;
}

void Machine::delay_ms(uint32_t ms) {
  if (clock_.is_virtual()) {
    // The time passes as if the machine were polled once a millisecond, as a
    // program looping on the clock would poll it: a tick or a keyboard byte
    // is delivered at the millisecond it would have been. Between them nothing
    // can happen (the headless front-end has no host to pump), so the clock
    // jumps from one to the next. Ticks that only the BIOS handles change
    // nothing but its count, which is brought up to date in one go; so a wait
    // of weeks costs no more than the keys typed during it.
    uint64_t left = ms;
    while (left > 0) {
      uint64_t steps = left;
      uint64_t due = next_interrupt_us();
      uint64_t now = clock_.now_us();
      bool only_bios_ticks = bios_keeps_ticks() && !keyboard_.has_pending();
      if (due != UINT64_MAX && !only_bios_ticks)
        steps = due <= now + 1000 ? 1 : std::min<uint64_t>(left, (due - now + 999) / 1000);
      clock_.advance_us(steps * 1000 - 1);
      left -= steps;
      if (steps > 1) deliver_ticks_missed_asleep();
      keyboard_byte_this_call_ = false;  // keys keep coming while time passes
      poll_inside_call();
    }
    poll();
    return;
  }
  // In real time the machine sleeps until the end, or until something is due
  // that a program could see: the next tick, a keyboard byte (a millisecond
  // apart, as a keyboard sends them). What the program drew before the wait is
  // shown at once, as far as the front-end's frame rate lets it, and a frame
  // later again for what that held back.
  uint64_t start = clock_.now_us();
  uint64_t end = start + uint64_t{ms} * 1000;
  keyboard_byte_this_call_ = false;
  poll();
  last_present_us_ = clock_.now_us();
  plan_next_present();
  frontend_->present(*this);
  // Front-ends show at most 60 frames a second: until a 60th of a second has
  // passed, the machine looks again at the front-end's frame interval.
  constexpr uint64_t kHeldFrameUs = 16'667;
  uint64_t frame = frontend_->frame_interval_us();
  for (;;) {
    uint64_t now = clock_.now_us();
    if (now >= end) break;
    uint64_t due = next_interrupt_us();
    uint64_t until = std::min(end, due <= now ? now + 1000 : due);
    if (now - start < kHeldFrameUs && frame < until - now) until = now + frame;
    std::this_thread::sleep_for(std::chrono::microseconds(until - now));
    keyboard_byte_this_call_ = false;
    poll();
  }
}

// Does not return: the exception unwinds the running program.
void Machine::reset() {
  set_bda16(bda::kResetFlag, 0x1234);
  throw MachineReset{};
}

// The host's callback, if set, runs first. Should it return, the exception ends the program.
void Machine::end_by_host(int status) {
  if (host_end_) host_end_(status);
  throw HostEnd{status};
}

void Machine::boot() {
  memory_.clear();
  memory_.notice_reads(bda::kBase + bda::kTicks, 4);
  pic_ = Pic{};
  interrupts_enabled_ = true;
  FarPtr iret = vectors_.register_bios("iret", [](Registers&) {});
  vectors_.set_all(iret);

  // Timer tick: count it in the data area, pass it to the user hook 1C, end it.
  FarPtr timer = vectors_.register_bios("timer", [this](Registers& regs) {
    count_ticks(1);
    vectors_.invoke(vec::kUserTick, regs);
    ports_.out(port::kPicCommand, Pic::kEndOfInterrupt);
  });
  vectors_.set(vec::kTimer, timer);

  // Equipment: one floppy drive, a math-free 8088 board, the adapter's video bits.
  set_bda16(bda::kEquipment, static_cast<uint16_t>(0x0001 | (adapter_->equipment_video << 4)));
  set_bda16(bda::kMemorySize, 640);
  set_bda16(bda::kKbdHead, bda::kKbdBufferStart);
  set_bda16(bda::kKbdTail, bda::kKbdBufferStart);
  set_bda8(bda::kShiftState, 0);
  set_bda16(bda::kCrtcPort, adapter_->crtc_port);

  install_bios_keyboard(*this);
  install_bios_video(*this);
  bios_set_video_mode(*this, adapter_->text_mode);
}

}  // namespace pc
