// XorPic against two peers, for each variant over every position of its
// program's sweep with the 14x8 picture: a per-pixel blit of the same rules
// (xorsprite/xor_pic_reference.h, a read-modify-write of the screen byte
// for each lit pixel), and memcpy of the picture's rows to the screen rows the
// picture covers, the least any blit of those bytes can cost. All three write
// the same 16 KB of the machine's video memory through a pointer, as XorPic does;
// the per-pixel blit is a routine called like XorPic, the copy is inlined into
// its loop, as a bound should be. Within a round the three take turns on
// slices of the sweep, in an order that rotates, so that all of them meet the
// same state of the host; each round gives the two ratios, and the median and
// the range over the rounds are printed.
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

template <typename Blit>
double time_slice(const std::vector<Position>& positions, size_t begin, size_t end, const Blit& blit) {
  auto start = std::chrono::steady_clock::now();
  for (size_t i = begin; i < end; ++i) blit(positions[i]);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the three blits over the positions `rounds` times (after one round to warm
// up) and prints their times and ratios.
template <typename XorBlit, typename PixelBlit, typename CopyBlit>
void compare(const char* name, const std::vector<Position>& positions, const XorBlit& xor_blit,
             const PixelBlit& pixel_blit, const CopyBlit& copy_blit, int rounds) {
  std::vector<double> seconds[3], pixel_ratio, copy_ratio;
  for (int round = 0; round <= rounds; ++round) {
    double total[3] = {0, 0, 0};
    for (size_t begin = 0, slice = 0; begin < positions.size(); begin += kSlice, ++slice) {
      size_t end = std::min(positions.size(), begin + kSlice);
      for (size_t k = 0; k < 3; ++k) {
        switch ((k + slice + static_cast<size_t>(round)) % 3) {
          case 0: total[0] += time_slice(positions, begin, end, xor_blit); break;
          case 1: total[1] += time_slice(positions, begin, end, pixel_blit); break;
          default: total[2] += time_slice(positions, begin, end, copy_blit); break;
        }
      }
    }
    if (round == 0) continue;
    for (int side = 0; side < 3; ++side) seconds[side].push_back(total[side]);
    pixel_ratio.push_back(total[1] / total[0]);
    copy_ratio.push_back(total[0] / total[2]);
  }
  double calls = static_cast<double>(positions.size());
  const char* names[3] = {"XorPic", "per-pixel blit", "memcpy of the rows"};
  std::printf("%s: %zu positions a round, %d rounds\n", name, positions.size(), rounds);
  for (int side = 0; side < 3; ++side) {
    Spread s = spread(seconds[side]);
    std::printf("  %-20s %7.1f ns a call (%.1f to %.1f)\n", names[side], 1e9 * s.median / calls,
                1e9 * s.low / calls, 1e9 * s.high / calls);
  }
  Spread pr = spread(pixel_ratio), cr = spread(copy_ratio);
  std::printf("  per-pixel / XorPic   %7.2f (%.2f to %.2f)   goal: at least 5\n", pr.median, pr.low, pr.high);
  std::printf("  XorPic / memcpy      %7.2f (%.2f to %.2f)   goal: at most 3\n", cr.median, cr.low, cr.high);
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

  compare(
      "xorsprite2 (screen variant)", sweep_positions(xorsprite2::kXorSprite2Sweep),
      [&](Position p) { xorsprite2::XorPic(*memory, picture, p.x, p.y); },
      [&](Position p) { per_pixel_screen(*memory, picture, p.x, p.y); },
      [&](Position p) { copy_rows(p.x, p.y); }, rounds);
  compare(
      "xorsprite (window variant)", sweep_positions(xorsprite::kXorSpriteSweep),
      [&](Position p) { xorsprite::XorPic(*memory, window, picture, p.x, p.y); },
      [&](Position p) { per_pixel_window(*memory, window, picture, p.x, p.y); },
      [&](Position p) { copy_rows(window.WinX1 + p.x, window.WinY1 + p.y); }, rounds);
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kScreenBytes; ++i) sum += memory->read8(kScreen + i);
  std::printf("(screen checksum %u)\n", sum);
  return 0;
}
