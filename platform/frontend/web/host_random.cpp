// getrandom, which the browser build's C library declares but has not: the
// bytes come from its getentropy (the browser's crypto.getRandomValues), in
// the pieces of at most 256 bytes it takes.
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

extern "C" ssize_t getrandom(void* buffer, size_t size, unsigned int) {
  auto* out = static_cast<uint8_t*>(buffer);
  for (size_t done = 0; done < size;) {
    size_t piece = std::min<size_t>(size - done, 256);
    if (::getentropy(out + done, piece) != 0) return -1;
    done += piece;
  }
  return static_cast<ssize_t>(size);
}
