#include "platform/frontend/terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "platform/frontend/terminal/screen_frame.h"
#include "platform/machine/cp437.h"
#include "platform/machine/machine.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::shown;

// An independent terminal to replay the renderer's output into.
class Emulator {
 public:
  explicit Emulator(int cols = 80, int rows = 25) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = [](int count, const VTermScreenCell* cells, void* user) {
      std::u32string line;
      for (int i = 0; i < count; ++i)
        line += cells[i].chars[0] ? static_cast<char32_t>(cells[i].chars[0]) : U' ';
      static_cast<Emulator*>(user)->history_.push_back(line);
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  // The lines scrolled off the top, oldest first.
  const std::vector<std::u32string>& history() const { return history_; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  std::vector<std::u32string> history_;
};

// The PC's colours, written out here rather than taken from the renderer.
constexpr std::array<uint32_t, 16> kRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr std::array<int, 8> kAnsiHue = {0, 4, 2, 6, 1, 5, 3, 7};

::testing::AssertionResult colour_is(const VTermColor& c, int pc, ColourDepth depth) {
  if (depth == ColourDepth::truecolor) {
    if (!VTERM_COLOR_IS_RGB(&c)) return ::testing::AssertionFailure() << "not RGB";
    uint32_t rgb = (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
    if (rgb != kRgb[pc])
      return ::testing::AssertionFailure() << std::hex << rgb << " for colour " << std::dec << pc;
    return ::testing::AssertionSuccess();
  }
  int want = kAnsiHue[pc & 7] + (pc >= 8 ? 8 : 0);
  if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx != want)
    return ::testing::AssertionFailure() << "index " << int(c.indexed.idx) << " for colour " << pc;
  return ::testing::AssertionSuccess();
}

// Every cell of the emulator shows what the bytes in `cells` say, and the
// cursor stands where the frame has it.
void expect_shows(const Emulator& emu, const ScreenFrame& f, ColourDepth depth, const std::string& where) {
  int failures = 0;
  for (int row = 0; row < 25 && failures < 5; ++row) {
    for (int col = 0; col < 80 && failures < 5; ++col) {
      VTermScreenCell c = emu.cell(row, col);
      uint8_t ch = f.ch(row, col);
      uint8_t a = f.attr(row, col);
      char32_t shown = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
      int fg = a & 15;
      int bg = f.blink_enabled ? (a >> 4) & 7 : a >> 4;
      bool blink = f.blink_enabled && (a & 0x80);
      bool ok = shown == cp437_glyph(ch) && colour_is(c.fg, fg, depth) && colour_is(c.bg, bg, depth) &&
                bool(c.attrs.blink) == blink;
      if (!ok) {
        ++failures;
        ADD_FAILURE() << where << ": cell " << row << "," << col << " code " << int(ch) << " attr " << int(a)
                      << " shows U+" << std::hex << uint32_t(shown) << std::dec << " "
                      << colour_is(c.fg, fg, depth).message() << " / " << colour_is(c.bg, bg, depth).message()
                      << " blink " << c.attrs.blink;
      }
    }
  }
  if (f.cursor_visible) {
    EXPECT_EQ(emu.cursor().row, f.cursor_row) << where;
    EXPECT_EQ(emu.cursor().col, f.cursor_col) << where;
  }
}

TEST(TerminalRenderer, ShowsVideoMemoryCellForCell) {
  struct Case {
    ColourDepth depth;
    bool blink;
  };
  for (Case c : {Case{ColourDepth::ansi16, true}, Case{ColourDepth::ansi16, false},
                 Case{ColourDepth::truecolor, true}, Case{ColourDepth::truecolor, false}}) {
    Machine m;
    // All 256 characters against all 256 attributes, in an order that puts
    // each attribute next to many others.
    for (uint32_t i = 0; i < 2000; ++i) {
      m.memory().write8(0xB8000 + i * 2, static_cast<uint8_t>(i));
      m.memory().write8(0xB8000 + i * 2 + 1, static_cast<uint8_t>(i * 7 + i / 256));
    }
    if (!c.blink) m.set_bda8(bda::kModeControl, 0x09);
    m.crtc().set_reg(14, 0x03);  // cursor at cell 1000: row 12, column 40
    m.crtc().set_reg(15, 0xE8);
    ScreenFrame f = capture_frame(m);
    ASSERT_EQ(f.cursor_row, 12);
    ASSERT_EQ(f.cursor_col, 40);
    for (size_t i = 0; i < f.cells.size(); ++i)
      ASSERT_EQ(f.cells[i], m.memory().read8(0xB8000 + static_cast<uint32_t>(i)));

    TerminalRenderer r(c.depth);
    std::string out;
    r.render(f, out);
    Emulator emu;
    emu.feed(out);
    expect_shows(emu, f, c.depth,
                 std::string(c.depth == ColourDepth::ansi16 ? "16 colours" : "24-bit") +
                     (c.blink ? " blink" : " bright background"));
  }
}

TEST(TerminalRenderer, MonochromeAttributes) {
  struct Case {
    uint8_t attr;
    int fg, bg;
    bool underline, blink;
  };
  const Case cases[] = {
      {0x07, 7, 0, false, false}, {0x0F, 15, 0, false, false}, {0x01, 7, 0, true, false},
      {0x09, 15, 0, true, false}, {0x70, 0, 7, false, false},  {0x00, 0, 0, false, false},
      {0x87, 7, 0, false, true},  {0x17, 7, 0, false, false},
  };
  ScreenFrame f;
  f.monochrome = true;
  f.mode = 7;
  for (size_t i = 0; i < std::size(cases); ++i) {
    f.cells[i * 2] = 'M';
    f.cells[i * 2 + 1] = cases[i].attr;
  }
  TerminalRenderer r(ColourDepth::ansi16);
  std::string out;
  r.render(f, out);
  Emulator emu;
  emu.feed(out);
  for (size_t i = 0; i < std::size(cases); ++i) {
    VTermScreenCell c = emu.cell(0, static_cast<int>(i));
    const Case& want = cases[i];
    EXPECT_TRUE(colour_is(c.fg, want.fg, ColourDepth::ansi16)) << "attr " << int(want.attr);
    EXPECT_TRUE(colour_is(c.bg, want.bg, ColourDepth::ansi16)) << "attr " << int(want.attr);
    EXPECT_EQ(c.attrs.underline != 0, want.underline) << "attr " << int(want.attr);
    EXPECT_EQ(c.attrs.blink != 0, want.blink) << "attr " << int(want.attr);
  }
}

TEST(TerminalRenderer, ShowsThePageTheCrtcStartsAt) {
  Machine m;
  m.memory().write8(0xB8000 + 4096, 'P');  // page 1, cell 0
  m.memory().write8(0xB8000 + 4097, 0x1E);
  m.crtc().set_reg(12, 0x08);  // start at cell 2048 = byte 4096
  m.crtc().set_reg(13, 0x00);
  m.crtc().set_reg(14, 0x08);  // cursor at cell 2048 + 81
  m.crtc().set_reg(15, 0x51);
  ScreenFrame f = capture_frame(m);
  EXPECT_EQ(f.ch(0, 0), 'P');
  EXPECT_EQ(f.attr(0, 0), 0x1E);
  EXPECT_EQ(f.cursor_row, 1);
  EXPECT_EQ(f.cursor_col, 1);
  EXPECT_TRUE(f.cursor_visible);
  m.crtc().set_reg(14, 0x00);  // on page 0: not on the shown page
  EXPECT_FALSE(capture_frame(m).cursor_visible);
}

void random_cells(std::mt19937& rng, ScreenFrame& f, int count) {
  // Few attributes and characters, so runs of equal colours and gaps occur.
  static constexpr uint8_t kAttrs[] = {0x07, 0x1F, 0x70, 0x4E, 0x8F, 0x07, 0x30};
  for (int i = 0; i < count; ++i) {
    size_t cell = rng() % ScreenFrame::kCells;
    int run = 1 + static_cast<int>(rng() % 12);
    uint8_t attr = kAttrs[rng() % std::size(kAttrs)];
    for (int k = 0; k < run && cell + k < ScreenFrame::kCells; ++k) {
      f.cells[(cell + k) * 2] = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 256 : 'a' + rng() % 3);
      f.cells[(cell + k) * 2 + 1] = attr;
    }
  }
}

TEST(TerminalRenderer, IncrementalUpdatesEndLikeAFullRedraw) {
  for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::truecolor}) {
    std::mt19937 rng(4242);
    TerminalRenderer incremental(depth);
    Emulator emu;
    ScreenFrame f;
    for (size_t i = 0; i < f.cells.size(); i += 2) {
      f.cells[i] = ' ';
      f.cells[i + 1] = 0x07;
    }
    for (int step = 0; step < 300; ++step) {
      switch (rng() % 6) {
        case 0: random_cells(rng, f, 400); break;  // most of the screen
        case 1: {                                  // a band of rows scrolled up or down, new text coming in
          int top = static_cast<int>(rng() % 24);
          int bottom = top + 1 + static_cast<int>(rng() % static_cast<unsigned>(24 - top));
          int k = 1 + static_cast<int>(rng() % static_cast<unsigned>(bottom - top));
          auto row = [&](int r) { return f.cells.begin() + r * 160; };
          int incoming = top;
          if (rng() % 2) {
            std::copy(row(top + k), row(bottom + 1), row(top));
            incoming = bottom - k + 1;
          } else {
            std::copy_backward(row(top), row(bottom - k + 1), row(bottom + 1));
          }
          uint8_t attr = rng() % 2 ? 0x07 : 0x1F;
          for (auto cell = row(incoming); cell != row(incoming + k); cell += 2) {
            cell[0] = static_cast<uint8_t>(rng() % 3 == 0 ? ' ' : 'a' + rng() % 26);
            cell[1] = attr;
          }
          break;
        }
        case 2: f.blink_enabled = !f.blink_enabled; break;
        default: random_cells(rng, f, 1 + static_cast<int>(rng() % 5)); break;
      }
      f.cursor_visible = rng() % 5 != 0;
      f.cursor_row = static_cast<int>(rng() % 25);
      f.cursor_col = static_cast<int>(rng() % 80);
      std::string out;
      incremental.render(f, out);
      emu.feed(out);
      expect_shows(emu, f, depth, "step " + std::to_string(step));
      // The prompt goes where a renderer that drew this frame alone puts it.
      TerminalRenderer alone(depth);
      alone.render(f, out);
      EXPECT_EQ(incremental.exit_sequence(), alone.exit_sequence()) << "step " << step;
      if (HasFailure()) return;
    }
    TerminalRenderer full(depth);
    Emulator fresh;
    std::string out;
    full.render(f, out);
    fresh.feed(out);
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        VTermScreenCell a = emu.cell(row, col);
        VTermScreenCell b = fresh.cell(row, col);
        uint32_t ca = a.chars[0] ? a.chars[0] : ' ';
        uint32_t cb = b.chars[0] ? b.chars[0] : ' ';
        ASSERT_EQ(ca, cb) << row << "," << col;
        ASSERT_TRUE(vterm_color_is_equal(&a.fg, &b.fg) && vterm_color_is_equal(&a.bg, &b.bg))
            << row << "," << col;
        ASSERT_EQ(a.attrs.blink, b.attrs.blink) << row << "," << col;
      }
    }
  }
}

ScreenFrame blank_frame() {
  ScreenFrame f;
  for (size_t i = 0; i < f.cells.size(); i += 2) {
    f.cells[i] = ' ';
    f.cells[i + 1] = 0x07;
  }
  return f;
}

TEST(TerminalRenderer, SendsOnlyWhatChanged) {
  TerminalRenderer r(ColourDepth::ansi16);
  ScreenFrame f = blank_frame();
  std::string out;
  r.render(f, out);
  out.clear();
  r.render(f, out);
  EXPECT_EQ(out, "") << "an unchanged frame sends nothing";

  f.cells[(10 * 80 + 5) * 2] = 'X';
  f.cursor_row = 10;
  f.cursor_col = 6;
  r.render(f, out);
  // A move to the cell, the character, and the cursor is already after it.
  EXPECT_EQ(out, "\x1b[11;6HX");
  out.clear();
  f.cells[(10 * 80 + 6) * 2] = 'Y';
  f.cells[(10 * 80 + 6) * 2 + 1] = 0x1F;
  f.cursor_col = 7;
  r.render(f, out);
  EXPECT_EQ(out, "\x1b[97;44mY") << "only the colours that changed";
}

// A redraw of a screen of unknown contents (the first frame, a resize, a stop
// and continue) erases it in the colours of the frame's commonest blank, so a
// form on a coloured background costs its text, not its 2000 cells.
TEST(TerminalRenderer, ARedrawErasesInTheCommonestBlanksColours) {
  for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::truecolor}) {
    ScreenFrame f = blank_frame();
    for (size_t i = 1; i < f.cells.size(); i += 2) f.cells[i] = 0x1E;
    const std::string text = "Name:  Address:  Phone:";
    for (size_t i = 0; i < text.size(); ++i) f.cells[(5 * 80 + 10 + i) * 2] = static_cast<uint8_t>(text[i]);
    for (int col = 0; col < 80; ++col) f.cells[(24 * 80 + col) * 2 + 1] = 0x70;
    f.cursor_row = 5;
    f.cursor_col = 16;

    TerminalRenderer fresh(depth);
    Emulator emu;
    std::string out;
    fresh.render(f, out);
    emu.feed(out);
    expect_shows(emu, f, depth,
                 depth == ColourDepth::ansi16 ? "first frame, 16 colours" : "first frame, RGB");
    EXPECT_LT(out.size(), 150u) << shown(out);

    // The same after a resize, over a screen that showed something else.
    TerminalRenderer again(depth);
    Emulator other;
    ScreenFrame before = blank_frame();
    std::mt19937 rng(7);
    random_cells(rng, before, 1500);
    out.clear();
    again.render(before, out);
    again.set_terminal_size(100, 30);
    again.set_terminal_size(80, 25);
    again.render(f, out);
    other.feed(out);
    expect_shows(other, f, depth, "after a resize");
  }
}

// Runs of blanks are erased where that is shorter than writing them, and the
// cells beside a block, shade or box glyph that goes are written again, since
// some terminals (xterm with an Xft font) leave that glyph's ink in them.
TEST(TerminalRenderer, ErasesBlankRunsAndRepaintsTheCellsBesideAGoneBlock) {
  struct Case {
    const char* what;
    std::string before;  // row 3 from column 0 (spaces with attribute 0x07 after it)
    std::string after;
    uint8_t after_attr;    // of the whole row after
    std::string sent;      // must be in the output
    std::string not_sent;  // must not be
    int cols = 80;         // the terminal's
  };
  const Case cases[] = {
      // Built by appending: GCC 12 takes "a" + std::string for an overlapping copy (-Wrestrict).
      {"blanks to the row's end", std::string("abc").append(70, 'x'), "abc", 0x07, "\x1b[K", ""},
      {"blanks inside the row", std::string("a").append(30, 'x').append("b"),
       std::string("a").append(30, ' ').append("b"), 0x07, "\x1b[30X", ""},
      {"blue blanks", std::string(60, 'x'), "", 0x1F, "\x1b[K", ""},
      // The first blank goes with the word: then the erase and the move over
      // the rest take a byte less than erasing and moving over all ten.
      {"blanks between words written in new colours", "", std::string("ab").append(10, ' ').append("cd"),
       0x1F, "ab \x1b[9X\x1b[9Ccd", ""},
      // Codes 0 and 255 draw as blanks too; a run need not start on a column
      // that is a multiple of anything.
      {"blanks of codes 0, 32 and 255 to the row's end", std::string("abc").append(70, 'x'),
       std::string("abc").append(25, '\0').append(26, '\xff').append(26, ' '), 0x07, "\x1b[K", ""},
      {"black code 0 cells to the row's end", std::string("ab").append(70, 'x'),
       std::string("ab").append(78, '\0'), 0x00, "\x1b[K", "X"},
      {"blue blanks in a wider terminal", std::string(60, 'x'), "", 0x1F, "\x1b[80X", "\x1b[K", 100},
      {"a block becomes a letter between blanks", "  \xdb  ", "  y  ", 0x07, " y ", ""},
      {"a block becomes a letter beside a letter", "x\xdbx", "xyx", 0x07, "xyx", ""},
      {"a letter becomes a letter", "xax", "xbx", 0x07, "b", "xbx"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    TerminalRenderer r(ColourDepth::truecolor);
    r.set_terminal_size(c.cols, 25);
    Emulator emu(c.cols);
    ScreenFrame f = blank_frame();
    f.cursor_visible = false;
    for (size_t i = 0; i < c.before.size(); ++i)
      f.cells[(3 * 80 + i) * 2] = static_cast<uint8_t>(c.before[i]);
    std::string out;
    r.render(f, out);
    emu.feed(out);
    for (int col = 0; col < 80; ++col) {
      size_t i = static_cast<size_t>((3 * 80 + col) * 2);
      f.cells[i] = col < static_cast<int>(c.after.size()) ? static_cast<uint8_t>(c.after[col]) : ' ';
      f.cells[i + 1] = c.after_attr;
    }
    out.clear();
    r.render(f, out);
    emu.feed(out);
    expect_shows(emu, f, ColourDepth::truecolor, c.what);
    for (int col = 80; col < c.cols; ++col) {
      VTermScreenCell beyond = emu.cell(3, col);
      EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&beyond.bg)) << "column " << col << " beyond the picture";
    }
    EXPECT_NE(out.find(c.sent), std::string::npos) << shown(out);
    if (!c.not_sent.empty()) {
      EXPECT_EQ(out.find(c.not_sent), std::string::npos) << shown(out);
    }
  }
}

// A line of a listing: text that differs from line to line, as a directory
// listing's or a log's does.
std::string listing_line(int n) {
  static const char* const kWords[] = {"REPORT", "LEDGER", "ASSAY", "NOTES", "BACKUP", "SAMPLE", "INDEX"};
  std::string line = kWords[n % 7];
  line += std::string(9 - line.size(), ' ') + std::to_string(n * 7919 % 100000);
  for (int w = 0; w < 6; ++w) line += std::string(" ") + kWords[(n * 3 + w * 5 + n / 7) % 7];
  return line;
}

// A band of rows [top, bottom] showing listing lines from `first` on, in
// `attr`, under a title on the first row and over a status line on the last
// where the band leaves them room; other rows blank.
ScreenFrame listing(int top, int bottom, int first, uint8_t attr) {
  ScreenFrame f = blank_frame();
  f.cursor_visible = false;
  for (int row = 0; row < 25; ++row) {
    bool in_band = row >= top && row <= bottom;
    bool bar = (row == 0 && top == 1) || (row == 24 && bottom == 23);
    std::string text = in_band    ? listing_line(first + row - top)
                       : !bar     ? ""
                       : row == 0 ? " Files"
                                  : " F1 Help";
    for (int col = 0; col < 80; ++col) {
      size_t i = static_cast<size_t>((row * 80 + col) * 2);
      f.cells[i] = col < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[col]) : ' ';
      f.cells[i + 1] = in_band ? attr : bar ? 0x70 : 0x07;
    }
  }
  return f;
}

bool sends_line_moves(const std::string& out) {
  static const std::regex kInsertOrDelete("\x1b\\[[0-9]*[LM]");
  return std::regex_search(out, kInsertOrDelete);
}

// A program that scrolls a window or the whole screen has the terminal move
// the lines where that and the rows that come in cost fewer bytes than writing
// the cells again; the rows below the picture on a larger terminal stay put.
TEST(TerminalRenderer, ScrollsTheRowsAProgramScrolledWhereThatIsShorter) {
  struct Case {
    const char* what;
    int top, bottom, by;  // the band and its shift, up > 0
    uint8_t attr;
    bool scrolls;
    int cols = 80, rows = 25;
  };
  const Case cases[] = {
      {"the whole screen up a line", 0, 24, 1, 0x07, true},
      {"the whole screen up three lines", 0, 24, 3, 0x07, true},
      {"the whole screen down a line", 0, 24, -1, 0x07, true},
      {"rows 2-24 up under a title and a status line", 1, 23, 1, 0x07, true},
      {"rows 2-24 down two", 1, 23, -2, 0x07, true},
      {"rows 1-20 up four above blank rows", 0, 19, 4, 0x07, true},
      {"blue rows up, blue rows coming in", 0, 24, 1, 0x1F, true},
      {"blue rows 2-24 up on a larger terminal", 1, 23, 1, 0x1F, true, 100, 30},
      {"the whole screen down on a larger terminal", 0, 24, -2, 0x07, true, 100, 30},
      {"four rows, where writing the new row costs more", 0, 3, 1, 0x07, false},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    TerminalRenderer r(ColourDepth::ansi16);
    r.set_terminal_size(c.cols, c.rows);
    Emulator emu(c.cols, c.rows);
    ScreenFrame before = listing(c.top, c.bottom, 100, c.attr);
    ScreenFrame after = listing(c.top, c.bottom, 100 + c.by, c.attr);
    if (!c.scrolls) {
      // Lines alike but for one letter, and a long one coming in.
      for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
          auto i = static_cast<size_t>((row * 80 + col) * 2);
          before.cells[i] = row > c.bottom ? ' ' : col == 0 ? static_cast<uint8_t>('a' + row) : '-';
          after.cells[i] = row > c.bottom ? ' ' : col == 0 ? static_cast<uint8_t>('a' + row + 1) : '-';
          before.cells[i + 1] = after.cells[i + 1] = 0x07;
        }
      }
      for (int col = 0; col < 80; ++col)
        after.cells[static_cast<size_t>((c.bottom * 80 + col) * 2)] = static_cast<uint8_t>('A' + col % 26);
    }
    std::string out;
    r.render(before, out);
    emu.feed(out);
    out.clear();
    r.render(after, out);
    emu.feed(out);
    expect_shows(emu, after, ColourDepth::ansi16, c.what);
    EXPECT_EQ(sends_line_moves(out), c.scrolls) << shown(out);

    size_t changed = 0;
    for (size_t i = 0; i < after.cells.size(); i += 2)
      changed += before.cells[i] != after.cells[i] || before.cells[i + 1] != after.cells[i + 1];
    if (c.scrolls) {
      EXPECT_LT(out.size() * 3, changed) << "well under a rewrite of the " << changed << " changed cells";
    }
    for (int row = 0; row < c.rows; ++row) {
      for (int col = row < 25 ? 80 : 0; col < c.cols; ++col) {
        VTermScreenCell beyond = emu.cell(row, col);
        ASSERT_TRUE(beyond.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&beyond.bg))
            << "cell " << row << "," << col << " beyond the picture";
      }
    }

    // What the renderer takes the terminal to show is what it shows: a frame
    // back as it was is drawn right over the scrolled one.
    out.clear();
    r.render(before, out);
    emu.feed(out);
    expect_shows(emu, before, ColourDepth::ansi16, std::string(c.what) + ", and back");
  }
}

// Rows a scroll moves keep what they hold: lines pushed down into blank rows
// put the prompt below them.
TEST(TerminalRenderer, APromptBelowRowsAScrollMoved) {
  TerminalRenderer r(ColourDepth::ansi16);
  r.set_terminal_size(80, 30);
  std::string out;
  r.render(listing(0, 19, 100, 0x07), out);
  out.clear();
  r.render(listing(0, 24, 95, 0x07), out);
  ASSERT_TRUE(sends_line_moves(out)) << shown(out);
  EXPECT_EQ(r.exit_sequence(), "\x1b[0m\x1b[26;1H");
}

TEST(TerminalRenderer, CursorShapeAndVisibility) {
  struct Case {
    uint8_t start, end, height;
    bool visible;
    const char* expected;
  };
  const Case cases[] = {
      {6, 7, 8, true, "\x1b[3 q\x1b[?25h"},     // colour adapter's underline
      {11, 12, 14, true, "\x1b[3 q\x1b[?25h"},  // monochrome underline
      {0, 7, 8, true, "\x1b[1 q\x1b[?25h"},     // full block
      {4, 7, 8, true, "\x1b[1 q\x1b[?25h"},     // half block
      {6, 7, 8, false, "\x1b[?25l"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.start, c.end, c.height, c.visible);
    TerminalRenderer r(ColourDepth::ansi16);
    ScreenFrame f = blank_frame();
    f.cursor_start = c.start;
    f.cursor_end = c.end;
    f.char_height = c.height;
    f.cursor_visible = c.visible;
    std::string out;
    r.render(f, out);
    EXPECT_NE(out.find(c.expected), std::string::npos);
  }
}

// The words the output writes, each move to another line taken as a space.
std::string text_of(const std::string& out) {
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\x1b') {
      text += out[i];
      continue;
    }
    size_t end = out.find_first_of("ABCDGHJKXlhmq", i + 1);
    if (end == std::string::npos) break;
    if (out[end] == 'H' && !text.empty() && text.back() != ' ') text += ' ';
    i = end;
  }
  return text;
}

TEST(TerminalRenderer, NoticeWhileTheTerminalIsTooSmall) {
  struct Case {
    int cols, rows;
    bool notice;
  };
  for (Case c : {Case{79, 25, true}, Case{80, 23, true}, Case{70, 40, true}, Case{80, 24, false}}) {
    PC_CASE(c.cols, c.rows);
    TerminalRenderer r(ColourDepth::ansi16);
    ScreenFrame f = blank_frame();
    f.cells[0] = 'A';
    std::string out;
    r.set_terminal_size(c.cols, c.rows);
    r.render(f, out);
    std::string size = std::to_string(c.cols) + "x" + std::to_string(c.rows);
    EXPECT_EQ(
        text_of(out).find("needs 80 columns and 25 rows (or 24, showing all but one); this terminal has " +
                          size) != std::string::npos,
        c.notice)
        << text_of(out);
    EXPECT_EQ(r.shows_notice(), c.notice);
    if (!c.notice) continue;
    out.clear();
    r.render(f, out);
    EXPECT_EQ(out, "") << "the notice is not sent again";

    r.set_terminal_size(80, 25);
    r.render(f, out);
    Emulator emu;
    emu.feed(out);
    expect_shows(emu, f, ColourDepth::ansi16, "after the resize");
  }
}

// A 24-row terminal shows rows 1-24 until the cursor goes to row 25, then rows
// 2-25 until it goes to row 1; an arrow in the corner points to the hidden row.
TEST(TerminalRenderer, TwentyFourRowsShowAViewThatFollowsTheCursor) {
  struct Step {
    int cursor_row;
    int top;  // the PC row on the terminal's first line
  };
  const Step steps[] = {{5, 0}, {24, 1}, {12, 1}, {0, 0}, {23, 0}, {24, 1}};
  TerminalRenderer r(ColourDepth::truecolor);
  r.set_terminal_size(80, 24);
  Emulator emu(80, 24);
  ScreenFrame f = blank_frame();
  for (int row = 0; row < 25; ++row) {
    std::string text = "PC row " + std::to_string(row + 1);
    for (size_t i = 0; i < text.size(); ++i) f.cells[(row * 80 + i) * 2] = static_cast<uint8_t>(text[i]);
  }
  for (const Step& step : steps) {
    PC_CASE(step.cursor_row, step.top);
    f.cursor_row = step.cursor_row;
    f.cursor_col = 3;
    std::string out;
    r.render(f, out);
    emu.feed(out);
    EXPECT_FALSE(r.shows_whole_screen());
    for (int line = 0; line < 24; ++line) {
      std::string text = "PC row " + std::to_string(line + step.top + 1);
      for (size_t i = 0; i < text.size(); ++i)
        ASSERT_EQ(emu.cell(line, static_cast<int>(i)).chars[0], static_cast<uint32_t>(text[i]))
            << "line " << line;
    }
    int mark_line = step.top == 0 ? 23 : 0;
    VTermScreenCell mark = emu.cell(mark_line, 79);
    EXPECT_EQ(mark.chars[0], step.top == 0 ? 0x25BCu : 0x25B2u);
    EXPECT_TRUE(colour_is(mark.fg, 0, ColourDepth::truecolor));
    EXPECT_TRUE(colour_is(mark.bg, 7, ColourDepth::truecolor));
    EXPECT_EQ(emu.cursor().row, step.cursor_row - step.top);
    EXPECT_EQ(emu.cursor().col, 3);
  }

  // At the end the whole screen is left, without the mark: rows 1 and 2 in the
  // history above (the prompt's line feed took the second), then rows 3-25 and
  // the prompt's line.
  std::string out;
  r.render_last_picture(f, out);
  out += r.exit_sequence();
  emu.feed(out);
  ASSERT_EQ(emu.history().size(), 2u);
  for (int line = 0; line < 23; ++line) {
    std::string text = "PC row " + std::to_string(line + 3);
    for (size_t i = 0; i < text.size(); ++i)
      ASSERT_EQ(emu.cell(line, static_cast<int>(i)).chars[0], static_cast<uint32_t>(text[i]))
          << "line " << line;
    EXPECT_EQ(emu.cell(line, 79).chars[0] == 0 ? U' ' : emu.cell(line, 79).chars[0], U' ') << "no mark";
  }
  EXPECT_EQ(emu.history()[emu.history().size() - 2].substr(0, 9), U"PC row 1 ");
  EXPECT_EQ(emu.history().back().substr(0, 9), U"PC row 2 ");
  EXPECT_EQ(emu.cursor().row, 23) << "the prompt's line";
  EXPECT_EQ(emu.cell(23, 0).chars[0], 0u);
}

TEST(TerminalRenderer, GraphicsAsBrailleDotsThenTextAgain) {
  Machine m;
  m.set_bda8(bda::kVideoMode, 6);
  for (uint32_t i = 0; i < 0x4000; ++i) m.memory().write8(0xB8000 + i, 0);  // as a mode set clears it
  // Line 0 (even bank), pixels 0-3; line 3 (odd bank, its line 1), pixels 4-7;
  // line 199 (odd bank, last line), the last pixel.
  m.memory().write8(0xB8000, 0xF0);
  m.memory().write8(0xB8000 + 0x2000 + 80, 0x0F);
  m.memory().write8(0xB8000 + 0x2000 + 99 * 80 + 79, 0x01);
  ScreenFrame g = capture_frame(m);
  ASSERT_TRUE(g.graphics);
  TerminalRenderer r(ColourDepth::ansi16);
  Emulator emu;
  std::string out;
  r.render(g, out);
  emu.feed(out);
  // Dot (0,0) is Braille dot 1, dot (1,1) dot 5; the last dot of the screen is dot 8.
  EXPECT_EQ(emu.cell(0, 0).chars[0], 0x2811u);
  EXPECT_EQ(emu.cell(24, 79).chars[0], 0x2880u);
  EXPECT_EQ(emu.cell(0, 1).chars[0] == 0 ? U' ' : emu.cell(0, 1).chars[0], U' ');
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos) << "no cursor in graphics";

  m.set_bda8(bda::kVideoMode, 3);
  for (uint32_t i = 0; i < 4000; i += 2) {
    m.memory().write8(0xB8000 + i, 'T');
    m.memory().write8(0xB8000 + i + 1, 0x1E);
  }
  ScreenFrame t = capture_frame(m);
  out.clear();
  r.render(t, out);
  emu.feed(out);
  expect_shows(emu, t, ColourDepth::ansi16, "back in text mode");
}

TEST(TerminalRenderer, FortyColumnCellsTakeTwoColumns) {
  Machine m;
  m.set_bda8(bda::kVideoMode, 1);
  m.memory().write8(0xB8000 + 2, 'B');  // row 0, column 1 of 40
  m.memory().write8(0xB8000 + 3, 0x4F);
  m.crtc().set_reg(14, 0);
  m.crtc().set_reg(15, 41);  // row 1, column 1 of 40
  ScreenFrame f = capture_frame(m);
  EXPECT_EQ(f.ch(0, 2), 'B');
  EXPECT_EQ(f.attr(0, 2), 0x4F);
  EXPECT_EQ(f.ch(0, 3), ' ');
  EXPECT_EQ(f.attr(0, 3), 0x4F);
  EXPECT_EQ(f.cursor_row, 1);
  EXPECT_EQ(f.cursor_col, 2);
}

// Each frame comes after one with text further down, which must stop counting
// once it is gone; a blank that shows (underlined, or on a background) counts.
TEST(TerminalRenderer, PromptFollowsThePicture) {
  struct Case {
    const char* what;
    int rows;
    bool monochrome;
    int last_row;
    uint8_t ch, attr;
    const char* expected;
  };
  const Case cases[] = {
      {"two lines of text", 30, false, 1, 'x', 0x07, "\x1b[0m\x1b[3;1H"},
      {"full screen, taller terminal", 30, false, 24, 'x', 0x07, "\x1b[0m\x1b[26;1H"},
      {"full screen, 25-row terminal", 25, false, 24, 'x', 0x07, "\x1b[0m\x1b[25;1H\r\n"},
      {"a blank last row on a blue background", 30, false, 24, ' ', 0x17, "\x1b[0m\x1b[26;1H"},
      {"an underlined blank last row on MDA", 30, true, 24, ' ', 0x01, "\x1b[0m\x1b[26;1H"},
      {"a plain blank last row on MDA", 30, true, 24, ' ', 0x07, "\x1b[0m\x1b[3;1H"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.rows, c.last_row, testing::Hex(c.attr));
    TerminalRenderer r(ColourDepth::ansi16);
    r.set_terminal_size(80, c.rows);
    ScreenFrame before = blank_frame();
    before.monochrome = c.monochrome;
    before.cells[(20 * 80) * 2] = 'y';
    before.cursor_row = 1;
    std::string out;
    r.render(before, out);
    ScreenFrame f = blank_frame();
    f.monochrome = c.monochrome;
    f.cells[(c.last_row * 80) * 2] = c.ch;
    f.cells[(c.last_row * 80) * 2 + 1] = c.attr;
    f.cursor_row = 1;
    r.render(f, out);
    EXPECT_EQ(r.exit_sequence(), c.expected);
  }
}

// The rows display memory's count says were written since a frame cover every
// row written: single cells (rows straddle the memory's lines, so a row's
// neighbour may come too), a run written through a pointer, and all of them
// after the memory is assigned a copy.
TEST(TextRowsWritten, CoverEveryRowWrittenSinceTheCount) {
  Machine m;
  uint32_t address = text_frame_address(m);
  ASSERT_EQ(address, 0xB8000u);
  auto cell = [&](int row, int col) { return address + static_cast<uint32_t>((row * 80 + col) * 2); };
  struct Case {
    std::vector<std::pair<int, int>> cells;  // row, column
    uint32_t must, may;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{{0, 0}}, 1u << 0, 1u << 0},
      {{{3, 0}}, 1u << 3, 3u << 2},
      {{{3, 79}}, 1u << 3, 3u << 3},
      {{{24, 79}, {10, 40}}, 1u << 24 | 1u << 10, 3u << 23 | 3u << 9 | 3u << 10},
  };
  for (const Case& c : cases) {
    PC_CASE(c.must);
    uint64_t since = m.memory().video_generation();
    for (auto [row, col] : c.cells) m.memory().write8(cell(row, col), 'x');
    uint32_t rows = text_rows_written_since(m, address, since);
    EXPECT_EQ(rows & c.must, c.must);
    EXPECT_EQ(rows & ~c.may, 0u);
  }
  uint64_t since = m.memory().video_generation();
  ASSERT_FALSE(m.memory().writable(cell(5, 10), 160 * 3).empty());
  EXPECT_EQ(text_rows_written_since(m, address, since) & (0xFu << 5), 0xFu << 5);
  since = m.memory().video_generation();
  Memory copy = m.memory();
  m.memory() = copy;
  EXPECT_EQ(text_rows_written_since(m, address, since), (1u << 25) - 1);
}

// Rendering with the rows written as a hint sends what rendering without it
// sends, frame after frame of random writes, a scroll now and then.
TEST(TextRowsWritten, HintedFramesAreTheFramesOfAFullComparison) {
  Machine m;
  std::mt19937 chance(11);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(chance() % n); };
  TerminalRenderer hinted(ColourDepth::ansi16);
  TerminalRenderer full(ColourDepth::ansi16);
  uint32_t address = text_frame_address(m);
  uint64_t since = m.memory().video_generation();
  bool first = true;
  for (int step = 0; step < 300; ++step) {
    PC_CASE(step);
    if (below(10) == 0) {
      std::span<uint8_t> screen = m.memory().writable(address, 4000);
      std::memmove(screen.data(), screen.data() + 160, 4000 - 160);
    }
    for (uint32_t n = below(6); n > 0; --n)
      m.memory().write8(address + below(4000), static_cast<uint8_t>(below(3) == 0 ? ' ' : 'a' + below(26)));
    ScreenFrame f = capture_frame(m);
    std::optional<uint32_t> rows;
    if (!first) rows = text_rows_written_since(m, address, since);
    since = m.memory().video_generation();
    first = false;
    std::string a;
    std::string b;
    hinted.render(f, a, rows);
    full.render(f, b);
    ASSERT_EQ(a, b);
  }
}

}  // namespace
}  // namespace pc
