/*
 * Keeps handlers in compact lists that per-port byte slots index, for in() and out() to look up,
 * and reports how often a port was read.
 */
#include "platform/machine/ports.h"

#include <stdexcept>

namespace pc {

namespace {
// A slot is a byte, and 0 means none.
constexpr size_t kMaxHandlers = 255;
}  // namespace

void Ports::on_read(uint16_t port, Reader reader) {
  if (port >= kTablePorts) throw std::out_of_range("no device answers at port " + std::to_string(port));
  uint8_t& slot = read_slot_[port];
  if (slot != 0) {
    // Only the handler changes; the port's read count carries on.
    reads_[slot - 1u].reader = std::move(reader);
    return;
  }
  if (reads_.size() == kMaxHandlers) throw std::length_error("too many ports read");
  // Reads made before a handler existed carry over: after three unanswered ones the count starts
  // at 3.
  reads_.push_back(Read{std::move(reader), unanswered_reads_[port]});
  unanswered_reads_.erase(port);
  slot = static_cast<uint8_t>(reads_.size());
}

void Ports::on_write(uint16_t port, Writer writer) {
  if (port >= kTablePorts) throw std::out_of_range("no device answers at port " + std::to_string(port));
  uint8_t& slot = write_slot_[port];
  if (slot != 0) {
    writers_[slot - 1u] = std::move(writer);
    return;
  }
  if (writers_.size() == kMaxHandlers) throw std::length_error("too many ports written");
  writers_.push_back(std::move(writer));
  // Taken after the push, the size is the index plus one: the first writer gets slot 1.
  slot = static_cast<uint8_t>(writers_.size());
}

uint64_t Ports::read_count(uint16_t port) const {
  if (port < kTablePorts && read_slot_[port] != 0) return reads_[read_slot_[port] - 1u].count;
  // A port never read has no entry, and find() adds none.
  auto it = unanswered_reads_.find(port);
  return it == unanswered_reads_.end() ? 0 : it->second;
}

}  // namespace pc
