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

  // Which rows of the frame equal which rows shown, a bit each: rows alike
  // are found by a fingerprint, and the shown rows alike share one mask, so
  // the search below compares no rows.
  auto shown_row = [&](int row) { return shown.data() + row * kCols; };
  auto frame_row = [&](int row) { return frame.cells.data() + row * kCols * 2; };
  std::array<uint64_t, ScreenFrame::kRows> prints{};
  std::array<int, ScreenFrame::kRows> first_alike{};  // the first shown row alike
  std::array<uint32_t, ScreenFrame::kRows> alike{};   // of each first row, the rows alike
  for (int row = 0; row < rows; ++row) {
    prints[row] = fingerprint(shown_row(row));
    first_alike[row] = row;
    for (int before = 0; before < row; ++before) {
      if (first_alike[before] == before && prints[before] == prints[row] &&
          std::memcmp(shown_row(before), shown_row(row), kCols * 2) == 0) {
        first_alike[row] = before;
        break;
      }
    }
    alike[first_alike[row]] |= 1u << row;
  }
  // Per shift (from -rows to rows), the rows of the frame that hold what the
  // row that far below (above, for a shift below 0) showed.
  std::array<uint32_t, 2 * ScreenFrame::kRows> moved{};
  bool any_moved = false;
  for (int row = 0; row < rows; ++row) {
    uint64_t print = fingerprint(frame_row(row));
    for (int other = 0; other < rows; ++other) {
      if (first_alike[other] != other || prints[other] != print ||
          std::memcmp(shown_row(other), frame_row(row), kCols * 2) != 0)
        continue;
      for (uint32_t from = alike[other] & ~(1u << row); from != 0; from &= from - 1) {
        moved[std::countr_zero(from) - row + ScreenFrame::kRows] |= 1u << row;
        any_moved = true;
      }
      break;
    }
  }
  if (!any_moved) return std::nullopt;

  // Per row from the first, the sums of the cells to write as things are and
  // of the cells with something on them (what an erased row needs written).
  std::array<int, ScreenFrame::kRows + 1> differ_before{};
  std::array<int, ScreenFrame::kRows + 1> extra_before{};
  for (int row = 0; row < rows; ++row) {
    int inked = 0;
    if (row_is_one_cell(frame, row)) {
      inked = erased_looks_so(frame.ch(row, 0)) ? 0 : kCols;
    } else {
      for (int col = 0; col < kCols; ++col) inked += !erased_looks_so(frame.ch(row, col));
    }
    differ_before[row + 1] = differ_before[row] + differ[row];
    extra_before[row + 1] = extra_before[row] + inked - differ[row];
  }

  std::optional<RowShift> best;
  for (int k = 1; k < rows; ++k) {
    for (int dir : {1, -1}) {
      // Row r of the frame holds what row r + dir * k showed; each maximal run
      // of such rows, with the k rows that come in beside it, is a band.
      for (uint32_t runs = moved[dir * k + ScreenFrame::kRows]; runs != 0;) {
        int first = std::countr_zero(runs);
        int length = std::countr_one(runs >> first);
        runs &= ~(((1u << length) - 1) << first);
        int last = first + length - 1;
        int saved = differ_before[last + 1] - differ_before[first];
        int top = dir > 0 ? first : first - k;
        int bottom = dir > 0 ? last + k : last;
        int incoming = dir > 0 ? last + 1 : top;
        int cost = kScrollCells + extra_before[incoming + k] - extra_before[incoming];
        int saving = saved - cost;
        if (saving > 0 && (!best || saving > best->saving)) best = RowShift{top, bottom, dir * k, saving};
      }
    }
  }
  return best;
}

}  // namespace pc
