#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// The browser's memory has no pages to leave untouched, and AddressSanitizer
// sees the ends of an allocation only: there the block is calloc's.
#if defined(__EMSCRIPTEN__) || defined(__SANITIZE_ADDRESS__)
#define PC_ZEROED_BLOCK_CALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PC_ZEROED_BLOCK_CALLOC 1
#endif
#endif
#if !defined(PC_ZEROED_BLOCK_CALLOC)
#include <sys/mman.h>
#endif

namespace pc {

// A fixed block of bytes that starts as fresh zero pages from the system rather
// than a fill: pages never written are never touched, which saves a start most
// of its page faults. The block is a mapping of its own, so it starts on a page
// and no allocator's header is written into its first page. A copy copies the
// bytes.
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
#if defined(PC_ZEROED_BLOCK_CALLOC)
  struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  static std::unique_ptr<uint8_t[], FreeBytes> allocate() {
    auto* p = static_cast<uint8_t*>(std::calloc(Size, 1));
    if (p == nullptr) throw std::bad_alloc();
    return std::unique_ptr<uint8_t[], FreeBytes>(p);
  }
#else
  struct FreeBytes {
    void operator()(uint8_t* p) const { ::munmap(p, Size); }
  };
  static std::unique_ptr<uint8_t[], FreeBytes> allocate() {
    void* p = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return std::unique_ptr<uint8_t[], FreeBytes>(static_cast<uint8_t*>(p));
  }
#endif

  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
};

}  // namespace pc
