// XorPic against three peers, for each variant over every position of its
// program's sweep with the 14x8 picture: a per-pixel blit of the same rules
// (xorsprite/xor_pic_reference.h, a read-modify-write of the screen byte
// for each lit pixel); memcpy of the picture's rows to the screen rows the
// picture covers; and the true floor, a loop that XORs into the screen the
// very bytes XorPic changes there, each position's runs of changed bytes and
// their values worked out beforehand (a blit must at least read each of those
// bytes, XOR it and write it back, which memcpy need not). All four write the
// same 16 KB of the machine's video memory through a pointer, as XorPic does;
// the per-pixel blit is a routine called like XorPic, the copy and the floor
// are inlined into their loops, as bounds should be. Within a round the four
// take turns on slices of the sweep, in an order that rotates, so that all of
// them meet the same state of the host; each round gives the ratios, and the
// median and the range over the rounds are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/graphics/picture_layout.h"
#include "platform/machine/memory.h"
#include "xorsprite/xor_pic_reference.h"
#include "xorsprite/xor_pic_screen.h"
#include "xorsprite/xor_pic_window.h"
#include "xorsprite/xorsprite.h"
#include "xorsprite/xorsprite2.h"

namespace {

constexpr uint32_t kScreen = 0xB8000;
constexpr uint32_t kScreenBytes = 0x4000;
constexpr size_t kSlice = 2048;

struct Position {
  int16_t x, y;
};

std::vector<Position> sweep_positions(const xorsprite::SweepRange& s) {
  std::vector<Position> out;
  for (int y = s.y_first; y <= s.y_last; ++y)
    for (int x = s.x_first; x <= s.x_last; ++x)
      out.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  return out;
}

struct Spread {
  double median, low, high;
};
Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

// The per-pixel blits as routines of their own, called as a program calls XorPic.
[[gnu::noinline]] void per_pixel_screen(pc::Memory& memory, std::span<const uint8_t> picture, int X, int Y) {
  std::span<uint8_t> screen = memory.writable(kScreen, kScreenBytes);
  xorsprite::testing::reference_screen_xor(
      picture, X, Y, [screen](int offset, uint8_t mask) { screen[static_cast<size_t>(offset)] ^= mask; });
}
[[gnu::noinline]] void per_pixel_window(pc::Memory& memory, const xorsprite::XorWindowState& window,
                                        std::span<const uint8_t> picture, int X, int Y) {
  std::span<uint8_t> screen = memory.writable(kScreen, kScreenBytes);
  xorsprite::testing::reference_window_xor(window, picture, X, Y, [screen](int offset, uint8_t mask) {
    screen[static_cast<size_t>(offset)] ^= mask;
  });
}

// What XorPic changes on the screen at each position: runs of neighbouring
// bytes, kept as one stream (each run its offset, two bytes little-endian, its
// length, then the values XORed into it), so the floor reads them in order.
class ChangedBytes {
 public:
  template <typename Blit>
  ChangedBytes(const std::vector<Position>& positions, const Blit& blit) {
    // A watched memory makes the blit write byte by byte, and shows where.
    pc::Memory memory;
    std::vector<std::pair<uint16_t, uint8_t>> written;  // offset, the byte before
    memory.set_write_watch(kScreen, kScreen + kScreenBytes, [&](uint32_t linear) {
      written.emplace_back(static_cast<uint16_t>(linear - kScreen), memory.read8(linear));
    });
    for (Position p : positions) {
      starts_.push_back(stream_.size());
      written.clear();
      blit(memory, p);
      std::sort(written.begin(), written.end());
      size_t run = SIZE_MAX;  // where the length of the run being added is
      int run_end = -1;
      for (auto [offset, before] : written) {
        auto value = static_cast<uint8_t>(memory.read8(kScreen + offset) ^ before);
        if (value == 0) continue;  // no change: the least a blit does there is nothing
        if (offset != run_end) {
          stream_.push_back(static_cast<uint8_t>(offset));
          stream_.push_back(static_cast<uint8_t>(offset >> 8));
          run = stream_.size();
          stream_.push_back(0);
        }
        ++stream_[run];
        stream_.push_back(value);
        run_end = offset + 1;
      }
    }
    starts_.push_back(stream_.size());
  }

  // XORs position i's bytes into the screen.
  void xor_into(uint8_t* screen, size_t i) const {
    const uint8_t* at = stream_.data() + starts_[i];
    const uint8_t* end = stream_.data() + starts_[i + 1];
    while (at < end) {
      uint8_t* to = screen + (at[0] | at[1] << 8);
      uint8_t length = at[2];
      at += 3;
      for (uint8_t k = 0; k < length; ++k) to[k] ^= at[k];
      at += length;
    }
  }

 private:
  std::vector<uint8_t> stream_;
  std::vector<size_t> starts_;
};

template <typename Blit>
double time_slice(const std::vector<Position>& positions, size_t begin, size_t end, const Blit& blit) {
  auto start = std::chrono::steady_clock::now();
  for (size_t i = begin; i < end; ++i) blit(positions[i]);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the four blits over the positions `rounds` times (after one round to
// warm up) and prints their times and ratios.
template <typename XorBlit, typename PixelBlit, typename CopyBlit, typename FloorBlit>
void compare(const char* name, const std::vector<Position>& positions, const XorBlit& xor_blit,
             const PixelBlit& pixel_blit, const CopyBlit& copy_blit, const FloorBlit& floor_blit,
             int rounds) {
  constexpr size_t kSides = 4;
  std::vector<double> seconds[kSides], pixel_ratio, copy_ratio, floor_ratio;
  for (int round = 0; round <= rounds; ++round) {
    double total[kSides] = {0, 0, 0, 0};
    for (size_t begin = 0, slice = 0; begin < positions.size(); begin += kSlice, ++slice) {
      size_t end = std::min(positions.size(), begin + kSlice);
      for (size_t k = 0; k < kSides; ++k) {
        switch ((k + slice + static_cast<size_t>(round)) % kSides) {
          case 0: total[0] += time_slice(positions, begin, end, xor_blit); break;
          case 1: total[1] += time_slice(positions, begin, end, pixel_blit); break;
          case 2: total[2] += time_slice(positions, begin, end, copy_blit); break;
          default: total[3] += floor_blit(begin, end); break;
        }
      }
    }
    if (round == 0) continue;
    for (size_t side = 0; side < kSides; ++side) seconds[side].push_back(total[side]);
    pixel_ratio.push_back(total[1] / total[0]);
    copy_ratio.push_back(total[0] / total[2]);
    floor_ratio.push_back(total[0] / total[3]);
  }
  double calls = static_cast<double>(positions.size());
  const char* names[kSides] = {"XorPic", "per-pixel blit", "memcpy of the rows", "XOR of the changed bytes"};
  std::printf("%s: %zu positions a round, %d rounds\n", name, positions.size(), rounds);
  for (size_t side = 0; side < kSides; ++side) {
    Spread s = spread(seconds[side]);
    std::printf("  %-26s %7.1f ns a call (%.1f to %.1f)\n", names[side], 1e9 * s.median / calls,
                1e9 * s.low / calls, 1e9 * s.high / calls);
  }
  Spread pr = spread(pixel_ratio), cr = spread(copy_ratio), fr = spread(floor_ratio);
  std::printf("  per-pixel / XorPic         %7.2f (%.2f to %.2f)   goal: at least 5\n", pr.median, pr.low,
              pr.high);
  std::printf("  XorPic / memcpy            %7.2f (%.2f to %.2f)   (a figure)\n", cr.median, cr.low, cr.high);
  std::printf("  XorPic / XOR of its bytes  %7.2f (%.2f to %.2f)   goal: at most 1.5\n", fr.median, fr.low,
              fr.high);
}

// The floor over a slice of the positions: the changed bytes XORed in, inlined.
double time_floor(pc::Memory& memory, const ChangedBytes& changed, size_t begin, size_t end) {
  auto start = std::chrono::steady_clock::now();
  uint8_t* screen = memory.writable(kScreen, kScreenBytes).data();
  for (size_t i = begin; i < end; ++i) changed.xor_into(screen, i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::mt19937 random(1988);
  std::vector<uint8_t> picture(6 + 2 * 8);
  pc::write_picture_header(picture, pc::PictureHeader{1, 14, 8});
  for (size_t i = 6; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(random());
  auto memory = std::make_unique<pc::Memory>();
  xorsprite::XorWindowState window;

  // The picture's rows to the rows it covers, from its first byte, kept on the screen.
  auto copy_rows = [&](int x, int y) {
    std::span<uint8_t> screen = memory->writable(kScreen, kScreenBytes);
    const uint8_t* rows = picture.data() + pc::kPictureHeaderBytes;
    int column = std::clamp(x, 0, 624);
    for (int r = 0; r < 8; ++r) {
      int row = std::clamp(y - r, 0, 199);
      std::memcpy(screen.data() + xorsprite::testing::screen_offset(column, row), rows + r * 2, 2);
    }
  };

  std::vector<Position> screen_sweep = sweep_positions(xorsprite2::kXorSprite2Sweep);
  ChangedBytes screen_bytes(screen_sweep,
                            [&](pc::Memory& m, Position p) { xorsprite2::XorPic(m, picture, p.x, p.y); });
  compare(
      "xorsprite2 (screen variant)", screen_sweep,
      [&](Position p) { xorsprite2::XorPic(*memory, picture, p.x, p.y); },
      [&](Position p) { per_pixel_screen(*memory, picture, p.x, p.y); },
      [&](Position p) { copy_rows(p.x, p.y); },
      [&](size_t begin, size_t end) { return time_floor(*memory, screen_bytes, begin, end); }, rounds);
  std::vector<Position> window_sweep = sweep_positions(xorsprite::kXorSpriteSweep);
  ChangedBytes window_bytes(
      window_sweep, [&](pc::Memory& m, Position p) { xorsprite::XorPic(m, window, picture, p.x, p.y); });
  compare(
      "xorsprite (window variant)", window_sweep,
      [&](Position p) { xorsprite::XorPic(*memory, window, picture, p.x, p.y); },
      [&](Position p) { per_pixel_window(*memory, window, picture, p.x, p.y); },
      [&](Position p) { copy_rows(window.WinX1 + p.x, window.WinY1 + p.y); },
      [&](size_t begin, size_t end) { return time_floor(*memory, window_bytes, begin, end); }, rounds);
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kScreenBytes; ++i) sum += memory->read8(kScreen + i);
  std::printf("(screen checksum %u)\n", sum);
  return 0;
}
