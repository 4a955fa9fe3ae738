/*
 * Holds the waiting bytes in one queue and the length of each step in another. The lengths must
 * add up to the bytes held, since hand_over trusts them to take one whole step off the front.
 */
#include "platform/input/key_queue.h"

#include "platform/machine/keyboard_controller.h"
#include "platform/machine/scan_codes.h"

namespace pc {

void KeyQueue::push_step(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  step_sizes_.push_back(static_cast<uint8_t>(bytes.size()));
  ++pushed_;
}

void KeyQueue::push_bytes(std::span<const uint8_t> bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    size_t size = bytes[at] == scan::kPrefixE0 ? 2 : bytes[at] == scan::kPrefixE1 ? 3 : 1;
    // A prefix near the end of the run may lack its followers: a final E0 alone becomes a step of
    // one byte.
    if (size > bytes.size() - at) size = bytes.size() - at;
    push_step(bytes.subspan(at, size));
    at += size;
  }
}

bool KeyQueue::hand_over(KeyboardController& keyboard) {
  if (step_sizes_.empty()) return false;
  uint8_t size = step_sizes_.front();
  step_sizes_.pop_front();
  ++handed_over_;
  for (uint8_t i = 0; i < size; ++i) {
    keyboard.push(bytes_.front());
    bytes_.pop_front();
  }
  return true;
}

}  // namespace pc
