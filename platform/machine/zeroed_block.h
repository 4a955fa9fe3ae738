#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace pc {

// A fixed block of bytes that starts as fresh zero pages from the system rather
// than a fill: pages never written are never touched, which saves a start most
// of its page faults. A copy copies the bytes.
template <size_t Size>
class ZeroedBlock {
 public:
  ZeroedBlock() : bytes_(allocate()) {}
  ZeroedBlock(const ZeroedBlock& other) : bytes_(allocate()) { std::memcpy(data(), other.data(), Size); }
  ZeroedBlock& operator=(const ZeroedBlock& other) {
    if (this != &other) std::memcpy(data(), other.data(), Size);
    return *this;
  }
  ZeroedBlock(ZeroedBlock&&) noexcept = default;
  ZeroedBlock& operator=(ZeroedBlock&&) noexcept = default;
  ~ZeroedBlock() = default;

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  uint8_t operator[](size_t i) const { return bytes_[i]; }

  // Every byte zero again, as fresh pages.
  void clear() { bytes_ = allocate(); }

 private:
  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  static std::unique_ptr<uint8_t[], FreeBytes> allocate() {
    auto* p = static_cast<uint8_t*>(std::calloc(Size, 1));
    if (p == nullptr) throw std::bad_alloc();
    return std::unique_ptr<uint8_t[], FreeBytes>(p);
  }

  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
};

}  // namespace pc
