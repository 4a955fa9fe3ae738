/*
 * Copies rectangles of character cells between the screen and numbered pages, puts up whole screen
 * images, scrolls windows and trims or makes blanks. SavePic and LoadPic share copy_rect with
 * source and target swapped; it cuts the rectangle row by row and hands each run to copy_cells.
 * Pages lie kPageBytes apart from ScreenOrigin, so page 0 is the screen itself. PutScreen instead
 * takes its segment from the video mode.
 */
#include <algorithm>
#include <span>

#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace screenlib {
namespace {

uint32_t segment_base(uint16_t seg) { return uint32_t{seg} << 4; }

}  // namespace

void ScreenLib::copy_cells(uint32_t from, uint32_t to, size_t cells) {
  pc::Memory& mem = machine_.memory();
  for (size_t i = 0; i < cells; ++i) {
    uint16_t cell = mem.read16(from + static_cast<uint32_t>(i * 2));
    if (console_.check_snow()) {
      // The cell is read before the wait, so only the write has to fit in the retrace; interrupts
      // stay off until sti so that no handler uses up that time.
      console_.wait_retrace_disable_interrupts();
      mem.write16(to + static_cast<uint32_t>(i * 2), cell);
      machine_.sti();
    } else {
      mem.write16(to + static_cast<uint32_t>(i * 2), cell);
    }
  }
}

namespace {

// Cells of one row of a rectangle that stay inside the page: a rectangle reaching
// past the page is cut there, so neither copy leaves its page.
size_t row_cells(uint16_t x1, uint16_t x2, uint16_t row) {
  if (x2 < x1 || x1 < 1 || row < 1 || row > 25) return 0;
  uint16_t last = std::min<uint16_t>(x2, 80);
  // Columns 70 to 90 give last = 80 and 11 cells.
  return x1 > last ? 0 : size_t{last} - x1 + 1u;
}

}  // namespace

void ScreenLib::copy_rect(uint32_t from, uint32_t to, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  // The bound of 25 also ends the loop when y2 is 65535, which r could never exceed. Row 0 passes
  // but copies no cells.
  for (uint16_t r = y1; r <= y2 && r <= 25; ++r) {
    uint32_t at = static_cast<uint32_t>(cell_offset(x1, r));
    copy_cells(from + at, to + at, row_cells(x1, x2, r));
  }
}

void ScreenLib::SavePic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page) {
  if (page >= PageCount) {
    ReportError("Invalid page in call to SavePic procedure");
    return;
  }
  uint32_t screen = ScreenOrigin.linear();
  copy_rect(screen, screen + uint32_t{page} * uint32_t{kPageBytes}, x1, y1, x2, y2);
}

void ScreenLib::LoadPic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page) {
  if (page >= PageCount) {
    ReportError("Invalid page in call to LoadPic procedure");
    return;
  }
  uint32_t screen = ScreenOrigin.linear();
  copy_rect(screen + uint32_t{page} * uint32_t{kPageBytes}, screen, x1, y1, x2, y2);
}

// The image must hold kScreenBytes bytes, as both paths read that many.
void ScreenLib::PutScreen(const uint8_t* image) {
  uint32_t base = segment_base(console_.last_mode() == 7 ? 0xB000 : 0xB800);
  // One copy where nothing watches the bytes; else each goes through write8.
  std::span<uint8_t> screen = machine_.memory().writable(base, kScreenBytes);
  if (!screen.empty()) {
    std::copy_n(image, kScreenBytes, screen.begin());
    return;
  }
  for (size_t i = 0; i < kScreenBytes; ++i)
    machine_.memory().write8(base + static_cast<uint32_t>(i), image[i]);
}

void ScreenLib::Scroll(uint16_t dir, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t lines,
                       uint16_t attr) {
  if (dir != 6 && dir != 7) {
    ReportError("Invalid direction in call to Scroll procedure");
    return;
  }
  pc::Registers regs;
  // The BIOS function numbers are 6 for up and 7 for down, so dir serves as AH unchanged. A line
  // count of 0 blanks the whole window.
  regs.set_ah(static_cast<uint8_t>(dir));
  regs.set_al(static_cast<uint8_t>(lines));
  regs.set_bh(static_cast<uint8_t>(attr));
  regs.set_ch(static_cast<uint8_t>(y1 - 1));
  regs.set_cl(static_cast<uint8_t>(x1 - 1));
  regs.set_dh(static_cast<uint8_t>(y2 - 1));
  regs.set_dl(static_cast<uint8_t>(x2 - 1));
  machine_.intr(pc::vec::kVideoService, regs);
}

std::string ScreenLib::Space(uint16_t n) { return std::string(std::min<uint16_t>(n, 80), ' '); }

void ScreenLib::Inspect(BoundedString& s) {
  size_t first = s.bytes.find_first_not_of(' ');
  // An all-blank string has no first non-blank, so its full length is erased; trailing blanks
  // otherwise stay.
  s.bytes.erase(0, first == std::string::npos ? s.bytes.size() : first);
}

}  // namespace screenlib
