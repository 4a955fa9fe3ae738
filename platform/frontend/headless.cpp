#include "platform/frontend/headless.h"

#include "platform/frontend/screen_dump.h"
#include "platform/machine/machine.h"

namespace pc {

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptItem> items) : items_(items.begin(), items.end()) {}

bool HeadlessFrontEnd::script_used_up() const {
  for (const ScriptItem& item : items_) {
    if (!item.release) return false;
  }
  return true;
}

void HeadlessFrontEnd::input_wanted(Machine& m, bool blocking) {
  if (items_.empty()) {
    if (blocking) throw ScriptEnd{};
    // A key test: a program that only polls, changing nothing on the screen, is
    // waiting. Display memory alone counts: the timer's tick count in the data area
    // changes all the while and is not the program working. Work given to the
    // machine counts too, though drawing outside the window changes no memory.
    uint64_t generation = m.activity();
    bool working = generation != idle_generation_;
    idle_generation_ = generation;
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
    case ScriptItem::Kind::keys: m.keyboard().push(item.bytes); break;
    case ScriptItem::Kind::wait: m.delay_ms(item.wait_ms); break;
    case ScriptItem::Kind::snap: {
      std::string error = write_screen(m, item.file);
      if (!error.empty() && snap_error_.empty()) snap_error_ = error;
      break;
    }
  }
}

}  // namespace pc
