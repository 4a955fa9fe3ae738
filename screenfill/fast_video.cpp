/*
 * Fills and copies words of video memory one at a time, either directly or in step with the
 * display's retrace. The console's snow check chooses between the two. In the timed path each
 * access to the screen sits between the wait, which turns interrupts off, and `sti`, so that no
 * handler can run in between and use up the retrace.
 */
#include "screenfill/fast_video.h"

namespace screenfill {

namespace {
// The offset wraps within the segment: from 0xFFFE, index 1 is offset 0.
pc::FarPtr word_at(pc::FarPtr base, uint16_t index) {
  return pc::FarPtr{base.seg, static_cast<uint16_t>(base.off + index * 2)};
}
}  // namespace

void FastVideo::FastFill(pc::FarPtr destination, uint16_t cell, uint16_t count) {
  pc::Memory& memory = machine_.memory();
  if (!console_.check_snow()) {
    for (uint16_t i = 0; i < count; ++i) memory.write16(word_at(destination, i), cell);
    return;
  }
  for (uint16_t i = 0; i < count; ++i) {
    console_.wait_retrace_disable_interrupts();
    memory.write16(word_at(destination, i), cell);
    machine_.sti();
  }
}

void FastVideo::move_words(pc::FarPtr source, pc::FarPtr destination, uint16_t count, Synchronised which) {
  pc::Memory& memory = machine_.memory();
  // `count` is in bytes, so an odd last byte is not copied: 5 moves two words, and 0 or 1 none.
  uint16_t words = static_cast<uint16_t>(count / 2);
  // Offsets alone decide the direction, so overlapping blocks in one segment come
  // out right: upwards when the source lies above, downwards otherwise.
  bool upwards = source.off > destination.off;
  for (uint16_t n = 0; n < words; ++n) {
    uint16_t i = upwards ? n : static_cast<uint16_t>(words - 1 - n);
    if (!console_.check_snow()) {
      memory.write16(word_at(destination, i), memory.read16(word_at(source, i)));
    } else if (which == Synchronised::store) {
      // Here the destination is the screen, so the read is done before the wait and only the store
      // takes retrace time.
      uint16_t word = memory.read16(word_at(source, i));
      console_.wait_retrace_disable_interrupts();
      memory.write16(word_at(destination, i), word);
      machine_.sti();
    } else {
      console_.wait_retrace_disable_interrupts();
      // Here the screen is the source, so the read is the timed access and the store can wait
      // until interrupts are on again.
      uint16_t word = memory.read16(word_at(source, i));
      machine_.sti();
      memory.write16(word_at(destination, i), word);
    }
  }
}

void FastVideo::MoveToScreen(pc::FarPtr source, pc::FarPtr destination, uint16_t count) {
  move_words(source, destination, count, Synchronised::store);
}

void FastVideo::MoveFromScreen(pc::FarPtr source, pc::FarPtr destination, uint16_t count) {
  move_words(source, destination, count, Synchronised::load);
}

}  // namespace screenfill
