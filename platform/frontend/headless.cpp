#include "platform/frontend/headless.h"

#include "platform/frontend/screen_dump.h"
#include "platform/machine/machine.h"

namespace pc {

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptItem> items) : items_(items.begin(), items.end()) {}

void HeadlessFrontEnd::input_wanted(Machine& m, bool blocking) {
  if (items_.empty()) {
    if (blocking) throw ScriptEnd{};
    // A key test: a program that only polls, changing nothing on the screen, is waiting. The
    // timer's own count in the data area changes all the while (four bytes a tick)
    // and is not the program working.
    uint64_t generation = m.memory().video_generation();
    uint32_t ticks = m.bda32(bda::kTicks);
    bool only_ticks = ticks > idle_ticks_ && generation - idle_generation_ == uint64_t{ticks - idle_ticks_} * 4;
    bool working = generation != idle_generation_ && !only_ticks;
    idle_generation_ = generation;
    idle_ticks_ = ticks;
    if (working) {
      idle_polls_ = 0;
    } else if (++idle_polls_ > kIdlePollLimit) {
      throw ScriptEnd{};
    }
    m.clock().advance_us(50);
    return;
  }
  ScriptItem item = std::move(items_.front());
  items_.pop_front();
  switch (item.kind) {
    case ScriptItem::Kind::keys:
      m.keyboard().push(item.bytes);
      break;
    case ScriptItem::Kind::wait:
      m.delay_ms(item.wait_ms);
      break;
    case ScriptItem::Kind::snap: {
      std::string error = write_screen(m, item.file);
      if (!error.empty() && snap_error_.empty()) snap_error_ = error;
      break;
    }
  }
}

}  // namespace pc
