#include "platform/frontend/terminal/row_shift.h"

#include <bit>
#include <cstring>

namespace pc {

namespace {

constexpr int kCols = ScreenFrame::kCols;
// What a scroll takes besides the rows that come in: the moves to the band and
// the line operations, a dozen bytes or so.
constexpr int kScrollCells = 12;

bool erased_looks_so(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// How many cells of a row of the shadow and of the frame's bytes differ,
// four cells (eight bytes) at a time: a 16-bit lane v is not 0 exactly when
// ((v & 7FFF) + 7FFF) | v has its top bit set.
int cells_that_differ(const uint16_t* shown, const uint8_t* cells) {
  static_assert(kCols % 4 == 0);
  constexpr uint64_t kLow = 0x7FFF7FFF7FFF7FFFull;
  int count = 0;
  for (int col = 0; col < kCols; col += 4) {
    uint64_t a = 0;
    uint64_t b = 0;
    std::memcpy(&a, shown + col, sizeof a);
    std::memcpy(&b, cells + col * 2, sizeof b);
    uint64_t x = a ^ b;
    // The four top bits, one a lane, moved to the lanes' bottoms and summed by a multiply.
    uint64_t tops = ((((x & kLow) + kLow) | x) & ~kLow) >> 15;
    count += static_cast<int>((tops * 0x0001000100010001ull) >> 48);
  }
  return count;
}

// A row's 160 bytes folded into a word: rows alike fold alike.
uint64_t fingerprint(const void* row) {
  const auto* bytes = static_cast<const unsigned char*>(row);
  uint64_t print = 0;
  for (int at = 0; at < kCols * 2; at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + at, sizeof word);
    print = (print ^ word) * 0x9E3779B97F4A7C15ull;
  }
  return print;
}

}  // namespace

std::optional<RowShift> likeliest_row_shift(const std::array<uint16_t, ScreenFrame::kCells>& shown,
                                            const ScreenFrame& frame, int rows, uint32_t differing_rows) {
  // The shadow holds the cells in the frame's byte order (little-endian), so a
  // row of one compares with a row of the other as bytes.
  static_assert(std::endian::native == std::endian::little);
  // Per row, the cells to write as things are (most frames change a row or
  // two: a row that is as it was is passed over with one comparison), and,
  // only when that is more than a scroll takes, those to write into an erased
  // row (a rough count: colours of blanks aside).
  std::array<int, ScreenFrame::kRows> differ{};
  int differing = 0;
  for (int row = 0; row < rows; ++row) {
    if ((differing_rows >> row & 1) == 0) continue;
    differ[static_cast<size_t>(row)] =
        cells_that_differ(shown.data() + row * kCols, frame.cells.data() + row * kCols * 2);
    differing += differ[static_cast<size_t>(row)];
  }
  if (differing <= kScrollCells) return std::nullopt;
  // The search compares rows of one with rows of the other many times over:
  // a fingerprint of each row settles most comparisons at once.
  std::array<uint64_t, ScreenFrame::kRows> shown_prints{};
  std::array<uint64_t, ScreenFrame::kRows> frame_prints{};
  for (int row = 0; row < rows; ++row) {
    shown_prints[static_cast<size_t>(row)] = fingerprint(shown.data() + row * kCols);
    frame_prints[static_cast<size_t>(row)] = fingerprint(frame.cells.data() + row * kCols * 2);
  }
  auto same_row = [&](int shown_row, int row) {
    return shown_prints[static_cast<size_t>(shown_row)] == frame_prints[static_cast<size_t>(row)] &&
           std::memcmp(shown.data() + shown_row * kCols, frame.cells.data() + row * kCols * 2, kCols * 2) ==
               0;
  };

  // The cells with something on them of each row, counted at the first band.
  std::array<int, ScreenFrame::kRows> inked{};
  bool inked_counted = false;
  auto count_inked = [&] {
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < kCols; ++col)
        inked[static_cast<size_t>(row)] +=
            !erased_looks_so(frame.cells[static_cast<size_t>(row * kCols + col) * 2]);
    inked_counted = true;
  };

  std::optional<RowShift> best;
  for (int k = 1; k < rows; ++k) {
    for (int dir : {1, -1}) {
      // Row r of the frame holds what row r + dir * k showed; each maximal run
      // of such rows, with the k rows that come in beside it, is a band.
      int row = 0;
      while (row < rows) {
        auto matches = [&](int r) {
          int from = r + dir * k;
          return r < rows && from >= 0 && from < rows && same_row(from, r);
        };
        if (!matches(row)) {
          ++row;
          continue;
        }
        int first = row;
        int saved = 0;
        for (; matches(row); ++row) saved += differ[static_cast<size_t>(row)];
        int last = row - 1;
        int top = dir > 0 ? first : first - k;
        int bottom = dir > 0 ? last + k : last;
        int incoming = dir > 0 ? last + 1 : top;
        if (!inked_counted) count_inked();
        int cost = kScrollCells;
        for (int r = incoming; r < incoming + k; ++r)
          cost += inked[static_cast<size_t>(r)] - differ[static_cast<size_t>(r)];
        int saving = saved - cost;
        if (saving > 0 && (!best || saving > best->saving)) best = RowShift{top, bottom, dir * k, saving};
      }
    }
  }
  return best;
}

}  // namespace pc
