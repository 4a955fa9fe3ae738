/*
 * Answers the video interrupt: a request in the registers becomes changes to text memory, the
 * display controller and the BIOS data area. The data area holds the shared state (mode, columns,
 * rows, page size, active page, eight cursors), and the functions read it afresh on each call. The
 * service picks a function by AH; teletype output builds on scrolling and cursor placement, and a
 * mode set rewrites the whole state. The data area has to be updated before the controller's
 * cursor, whose address is computed from it.
 */
#include "platform/machine/bios/bios_video.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/machine/machine.h"
#include "platform/machine/video_modes.h"

namespace pc {

namespace {

int columns(const Machine& m) { return std::max<int>(1, m.bda16(bda::kColumns)); }
int rows(const Machine& m) { return m.bda8(bda::kRows) + 1; }
// Linear address of a page: segment B800 and page 1 with 4096-byte pages give 0xB8000 + 0x1000 =
// 0xB9000. The page number is not checked here.
uint32_t page_base(const Machine& m, int page) {
  return (uint32_t{m.text_segment()} << 4) + static_cast<uint32_t>(page) * m.bda16(bda::kPageSize);
}
int active_page(const Machine& m) { return m.bda8(bda::kActivePage); }

// The controller counts character cells, not bytes, so the page start is halved. With page start
// 0x1000, row 2 and column 5 of 80 columns, the location is 0x800 + 165 = 0x8A5: register 14 gets
// 08 and register 15 gets A5.
void update_crtc_cursor(Machine& m) {
  CursorPlace c = bios_cursor(m, active_page(m));
  uint16_t location = static_cast<uint16_t>(m.bda16(bda::kPageStart) / 2 + c.row * columns(m) + c.column);
  m.crtc().set_reg(14, static_cast<uint8_t>(location >> 8));
  m.crtc().set_reg(15, static_cast<uint8_t>(location));
}

void beep(Machine& m) {
  // The BIOS bell: 896 Hz for about half a second through the speaker.
  m.ports().out(port::kPitCommand, 0xB6);
  uint16_t divisor = 1331;
  // The command byte announced a low byte and then a high byte, so this order matters: 1331 is
  // 0x533, sent as 33 and 05.
  m.ports().out(port::kPitChannel2, static_cast<uint8_t>(divisor));
  m.ports().out(port::kPitChannel2, static_cast<uint8_t>(divisor >> 8));
  uint8_t control = m.ports().in(port::kSystemControl);
  // Bits 0 and 1 gate timer channel 2 and let it through to the speaker. Both are cleared
  // afterwards, even if they were set before the bell.
  m.ports().out(port::kSystemControl, static_cast<uint8_t>(control | 3));
  m.delay_ms(500);
  m.ports().out(port::kSystemControl, static_cast<uint8_t>(control & ~3));
}

// `count` cells of `ch` in `attr` from `begin`: one run of writes when nothing
// watches the bytes, else byte by byte, so that a watch sees each.
void fill_cells(Memory& mem, uint32_t begin, uint32_t count, uint8_t ch, uint8_t attr) {
  std::span<uint8_t> run = mem.writable(begin, count * 2);
  if (run.empty()) {
    for (uint32_t i = 0; i < count * 2; i += 2) {
      mem.write8(begin + i, ch);
      mem.write8(begin + i + 1, attr);
    }
    return;
  }
  for (uint32_t i = 0; i < count * 2; i += 2) {
    run[i] = ch;
    run[i + 1] = attr;
  }
}

}  // namespace

// A negative page means the active one. The mask keeps the index within the eight cursor words.
CursorPlace bios_cursor(const Machine& m, int page) {
  if (page < 0) page = active_page(m);
  uint16_t word = m.bda16(static_cast<uint16_t>(bda::kCursorPos + 2 * (page & 7)));
  return CursorPlace{word & 0xFF, word >> 8};
}

void bios_set_cursor(Machine& m, int column, int row, int page) {
  if (page < 0) page = active_page(m);
  m.set_bda16(static_cast<uint16_t>(bda::kCursorPos + 2 * (page & 7)),
              static_cast<uint16_t>(((row & 0xFF) << 8) | (column & 0xFF)));
  // A hidden page only has its position remembered; the visible cursor moves when that page is the
  // active one.
  if (page == active_page(m)) update_crtc_cursor(m);
}

void bios_set_cursor_shape(Machine& m, uint8_t start, uint8_t end) {
  m.set_bda16(bda::kCursorShape, static_cast<uint16_t>((start << 8) | end));
  m.crtc().set_reg(10, start);
  m.crtc().set_reg(11, end);
}

// Bit 7 of the request asks to keep video memory: 0x83 sets mode 3 without clearing the screen. A
// mode the adapter lacks falls back to 3, or to 7 on MDA.
void bios_set_video_mode(Machine& m, uint8_t request) {
  bool keep = request & 0x80;
  uint8_t mode = request & 0x7F;
  const AdapterInfo& a = m.adapter();
  // A monochrome adapter knows only mode 7; colour adapters know 0-6, and the EGA
  // and VGA their sixteen-colour modes (adapter_has_mode).
  if (a.kind == AdapterKind::mda)
    mode = 7;
  else if (!adapter_has_mode(a.kind, mode))
    mode = 3;
  m.set_bda8(bda::kVideoMode, mode);
  bool cga_graphics = mode >= 4 && mode <= 6;
  const GraphicsModeInfo* info = graphics_mode_info(mode);
  bool planar = info && info->layout == PixelLayout::planes;
  int cols = (mode <= 1 || mode == 4 || mode == 5) ? 40 : 80;
  m.set_bda16(bda::kColumns, static_cast<uint16_t>(cols));
  uint16_t page_size = cga_graphics ? 0x4000 : (cols == 40 ? 0x0800 : 0x1000);
  // A sixteen-colour page is one plane's share of the screen, rounded up to 8 KiB.
  if (planar) page_size = static_cast<uint16_t>((info->width / 8 * info->height + 0x1FFF) & ~0x1FFF);
  // For a 640 by 350 sixteen-colour mode, 80 * 350 = 28000 bytes round up to 0x8000.
  m.set_bda16(bda::kPageSize, page_size);
  m.set_bda16(bda::kPageStart, 0);
  m.set_bda8(bda::kActivePage, 0);
  m.set_bda8(bda::kRows, static_cast<uint8_t>(planar ? info->text_rows - 1 : 24));
  // Character cell height: VGA 16 lines, EGA and MDA 14, CGA 8; in a sixteen-colour
  // mode the mode's own.
  uint16_t height = a.kind == AdapterKind::vga ? 16 : a.kind == AdapterKind::cga ? 8 : 14;
  if (planar) height = static_cast<uint16_t>(info->char_height);
  m.set_bda16(bda::kCharHeight, height);
  // Called for the other modes too, with null, so that leaving a sixteen-colour mode takes its
  // planes out of the window.
  m.memory().map_device(PlanarVideo::kWindowBase, PlanarVideo::kPlaneBytes,
                        planar ? &m.planar_video() : nullptr);
  if (planar) m.planar_video().reset(keep);
  m.set_bda8(bda::kModeControl, static_cast<uint8_t>(0x29));  // blink on, video on
  for (int p = 0; p < 8; ++p) m.set_bda16(static_cast<uint16_t>(bda::kCursorPos + 2 * p), 0);
  m.crtc().set_reg(12, 0);
  m.crtc().set_reg(13, 0);
  if (mode == 7)
    bios_set_cursor_shape(m, 0x0B, 0x0C);
  else
    bios_set_cursor_shape(m, 0x06, 0x07);
  update_crtc_cursor(m);
  // With memory kept, the new state and registers are complete by now and only the clearing is
  // skipped.
  if (keep) return;
  m.set_display_enabled(false);
  Memory& mem = m.memory();
  uint32_t base = uint32_t{m.text_segment()} << 4;
  // Counts are cells of two bytes: 0x2000 cells cover the 16 KiB of CGA graphics, 0x4000 cover 32
  // KiB of text. Planar modes were left to the reset above.
  if (cga_graphics)
    fill_cells(mem, 0xB8000, 0x2000, 0, 0);
  else if (!planar)
    fill_cells(mem, base, 0x4000, ' ', 0x07);
  m.set_display_enabled(true);
}

// The window is inclusive and lies in the active page. Its right and bottom edges are clipped to
// the screen, and an empty window does nothing.
void bios_scroll(Machine& m, bool up, int lines, uint8_t attr, int top, int left, int bottom, int right) {
  int cols = columns(m);
  right = std::min(right, cols - 1);
  bottom = std::min(bottom, rows(m) - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // Zero lines, or more than the window holds, blank it whole: for rows 5 to 10 the count becomes
  // 6, so no row is moved and all six are blanked.
  if (lines <= 0 || lines > height) lines = height;
  Memory& mem = m.memory();
  uint32_t base = page_base(m, active_page(m));
  auto cell = [&](int row, int col) { return base + static_cast<uint32_t>((row * cols + col) * 2); };
  // The window's rows moved whole when nothing watches their bytes; else cell
  // by cell, so that a watch sees each write.
  std::span<uint8_t> run = mem.writable(cell(top, left), cell(bottom, right) + 2 - cell(top, left));
  // Only valid when the run is not empty. The run also spans cells outside the window between its
  // rows, so rows are moved one at a time.
  auto at = [&](int row, int col) { return run.data() + (cell(row, col) - cell(top, left)); };
  auto width = static_cast<size_t>(right - left + 1);
  auto move_row = [&](int to, int from) {
    if (!run.empty()) {
      std::memmove(at(to, left), at(from, left), width * 2);
      return;
    }
    for (int c = left; c <= right; ++c) mem.write16(cell(to, c), mem.read16(cell(from, c)));
  };
  auto blank_row = [&](int row) {
    fill_cells(mem, cell(row, left), static_cast<uint32_t>(width), ' ', attr);
  };
  // Rows are taken in the direction of the scroll, so that each source row is read before it is
  // overwritten. Scrolling rows 0 to 24 up by one copies 1 to 24 onto 0 to 23, then blanks 24.
  if (up) {
    for (int r = top; r + lines <= bottom; ++r) move_row(r, r + lines);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blank_row(r);
  } else {
    for (int r = bottom; r - lines >= top; --r) move_row(r, r - lines);
    for (int r = top; r < top + lines; ++r) blank_row(r);
  }
}

void bios_teletype(Machine& m, uint8_t ch) {
  int page = active_page(m);
  CursorPlace c = bios_cursor(m, page);
  int cols = columns(m);
  int last_row = rows(m) - 1;
  Memory& mem = m.memory();
  uint32_t base = page_base(m, page);
  switch (ch) {
    case 7: beep(m); return;
    case 8:
      if (c.column > 0) --c.column;
      break;
    case 10: ++c.row; break;
    case 13: c.column = 0; break;
    default:
      // Only the character byte is written; the cell keeps its attribute.
      mem.write8(base + static_cast<uint32_t>((c.row * cols + c.column) * 2), ch);
      if (++c.column >= cols) {
        c.column = 0;
        ++c.row;
      }
      break;
  }
  // A character at row 24, column 79 of an 80 by 25 screen moves the cursor to row 25, column 0;
  // the scroll then brings it back to row 24.
  if (c.row > last_row) {
    // Scroll with the attribute of the cell at the cursor, as the BIOS does.
    uint8_t attr = mem.read8(base + static_cast<uint32_t>((last_row * cols + c.column) * 2) + 1);
    bios_scroll(m, true, 1, attr, 0, 0, last_row, cols - 1);
    c.row = last_row;
  }
  bios_set_cursor(m, c.column, c.row, page);
}

void bios_video_service(Machine& m, Registers& regs) {
  Memory& mem = m.memory();
  switch (regs.ah()) {
    case 0x00: bios_set_video_mode(m, regs.al()); return;
    case 0x01: bios_set_cursor_shape(m, regs.ch(), regs.cl()); return;
    case 0x02: bios_set_cursor(m, regs.dl(), regs.dh(), regs.bh()); return;
    case 0x03: {
      CursorPlace c = bios_cursor(m, regs.bh());
      regs.set_dh(static_cast<uint8_t>(c.row));
      regs.set_dl(static_cast<uint8_t>(c.column));
      regs.cx = m.bda16(bda::kCursorShape);
      return;
    }
    case 0x05: {
      int pages = m.adapter().text_pages;
      if (regs.al() >= pages) return;
      m.set_bda8(bda::kActivePage, regs.al());
      // Page 2 of 4096 bytes starts at 0x2000, which the controller takes as cell 0x1000. The
      // active page and its start must be stored before the cursor is updated, since that reads
      // both.
      uint16_t start = static_cast<uint16_t>(regs.al() * m.bda16(bda::kPageSize));
      m.set_bda16(bda::kPageStart, start);
      m.crtc().set_reg(12, static_cast<uint8_t>((start / 2) >> 8));
      m.crtc().set_reg(13, static_cast<uint8_t>(start / 2));
      update_crtc_cursor(m);
      return;
    }
    case 0x06:
    case 0x07:
      bios_scroll(m, regs.ah() == 0x06, regs.al(), regs.bh(), regs.ch(), regs.cl(), regs.dh(), regs.dl());
      return;
    case 0x08: {
      CursorPlace c = bios_cursor(m, regs.bh());
      uint32_t at = page_base(m, regs.bh()) + static_cast<uint32_t>((c.row * columns(m) + c.column) * 2);
      // The character lands in AL and the attribute in AH.
      regs.ax = mem.read16(at);
      return;
    }
    case 0x09:
    case 0x0A: {
      CursorPlace c = bios_cursor(m, regs.bh());
      uint32_t base = page_base(m, regs.bh());
      int cols = columns(m);
      int index = c.row * cols + c.column;
      // The run crosses row ends but stops at the end of the page: from row 24, column 70 of 80 by
      // 25, at most 10 cells are written. The cursor stays put, and function 0Ah leaves attributes
      // alone.
      for (int i = 0; i < regs.cx && index + i < cols * rows(m); ++i) {
        uint32_t at = base + static_cast<uint32_t>((index + i) * 2);
        mem.write8(at, regs.al());
        if (regs.ah() == 0x09) mem.write8(at + 1, regs.bl());
      }
      return;
    }
    case 0x0E: bios_teletype(m, regs.al()); return;
    case 0x0F:
      regs.set_al(m.video_mode());
      regs.set_ah(static_cast<uint8_t>(columns(m)));
      regs.set_bh(static_cast<uint8_t>(active_page(m)));
      return;
    default: return;
  }
}

// The handler holds the machine by reference, so the machine must outlive its vector table's use
// of it.
void install_bios_video(Machine& m) {
  FarPtr service =
      m.vectors().register_bios("video service", [&m](Registers& regs) { bios_video_service(m, regs); });
  m.vectors().set(vec::kVideoService, service);
}

}  // namespace pc
