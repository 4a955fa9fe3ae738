// The window front-end in this process on SDL's offscreen video driver: what
// the window shows against the .png screen files of the same state, its
// blinking and cursor, the key events that reach the machine, the close.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/screen_render.h"
#include "platform/frontend/screen_dump.h"
#include "platform/frontend/sdl/screen_frames.h"
#include "platform/frontend/sdl/sdl_frontend.h"
#include "platform/frontend/sdl/window_view.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/machine/machine.h"
#include "platform/testing/pictures.h"
#include "platform/testing/png_reading.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace pc {
namespace {

using testing::TempDir;

// SDL's video without a display; no sound device is needed.
class OffscreenWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

PcFont font_for(AdapterKind adapter) {
  PcFont font;
  EXPECT_EQ(load_pc_font(glyph_height(adapter), kConsoleFontDir, font), "");
  return font;
}

// What the window shows of the picture, taken back to the picture's size.
Picture shown(WindowView& view, const Picture& like) {
  Picture out = view.read_back();
  PixelRect r = view.picture_rect();
  return testing::unscale(out, r.x, r.y, r.w, r.h, like.width, like.height);
}

Picture png_of(const Machine& m) {
  TempDir dir;
  std::string path = dir.file("screen.png");
  EXPECT_EQ(write_screen(m, path), "");
  return testing::read_png(path);
}

// Video memory full of chance: every code and attribute in text modes, every
// colour in the graphics modes.
void scribble(Machine& m, uint32_t seed) {
  std::mt19937 random(seed);
  auto byte = [&] { return static_cast<uint8_t>(random()); };
  if (m.video_mode() == 0x10 || m.video_mode() == 0x12) {
    for (int plane = 0; plane < 4; ++plane) {
      m.out(port::kSequencerIndex, sequencer::kMapMask);
      m.out(port::kSequencerData, static_cast<uint8_t>(1 << plane));
      for (uint32_t at = 0; at < 80 * 480; ++at) m.memory().write8(0xA0000 + at, byte());
    }
    m.out(port::kSequencerData, 0x0F);
    return;
  }
  uint32_t base = uint32_t{m.text_segment()} << 4;
  for (uint32_t at = 0; at < 0x4000; ++at) m.memory().write8(base + at, byte());
}

TEST_F(OffscreenWindow, ShowsEveryModeAsThePngPictureOfIt) {
  struct Case {
    AdapterKind adapter;
    uint8_t mode;
  };
  const Case cases[] = {{AdapterKind::vga, 3},    {AdapterKind::vga, 1},    {AdapterKind::ega, 3},
                        {AdapterKind::cga, 3},    {AdapterKind::cga, 0},    {AdapterKind::mda, 7},
                        {AdapterKind::cga, 4},    {AdapterKind::cga, 5},    {AdapterKind::cga, 6},
                        {AdapterKind::ega, 0x10}, {AdapterKind::vga, 0x12}, {AdapterKind::vga, 6}};
  for (const Case& c : cases) {
    PC_CASE(adapter_name(c.adapter), testing::Hex(c.mode));
    Machine m(MachineConfig{c.adapter});
    bios_set_video_mode(m, c.mode);
    scribble(m, c.mode);
    std::string error;
    std::unique_ptr<WindowView> view = WindowView::open("modes", 80 * text_cell_width(c.adapter), error);
    ASSERT_TRUE(view) << error;
    ScreenFrames frames(font_for(c.adapter));
    // The "on" phase of the blinking, as a .png shows it.
    view->show(*frames.frame(m, 0).picture);
    Picture expected = png_of(m);
    ASSERT_GT(expected.width, 0);
    Picture got = shown(*view, expected);
    EXPECT_TRUE(got.rgb == expected.rgb)
        << testing::differing_cells(got, expected, 8, 8).size() << " of the 8x8 blocks differ";
  }
}

TEST_F(OffscreenWindow, ScalesAndLetterboxesThePicture) {
  Machine m;
  scribble(m, 7);
  std::string error;
  std::unique_ptr<WindowView> view = WindowView::open("scales", 720, error);
  ASSERT_TRUE(view) << error;
  ScreenFrames frames(font_for(AdapterKind::vga));
  Picture expected = png_of(m);
  for (auto [w, h] : {std::pair{720, 540}, {1440, 1080}, {1600, 900}, {900, 1400}}) {
    PC_CASE(w, h);
    SDL_SetWindowSize(view->window(), w, h);
    SDL_PumpEvents();
    view->show(*frames.frame(m, 0).picture);
    Picture out = view->read_back();
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    PixelRect r = view->picture_rect();
    EXPECT_EQ(r, monitor_rect(w, h));
    Picture back = testing::unscale(out, r.x, r.y, r.w, r.h, 720, 400);
    EXPECT_TRUE(back.rgb == expected.rgb)
        << testing::differing_cells(back, expected, 9, 16).size() << " cells differ";
    // The letterbox is black.
    if (r.x > 0) {
      EXPECT_EQ(out.at(r.x - 1, h / 2), (Rgb{0, 0, 0}));
    }
    if (r.y > 0) {
      EXPECT_EQ(out.at(w / 2, r.y - 1), (Rgb{0, 0, 0}));
    }
  }
}

void put(Machine& m, int column, int row, uint8_t code, uint8_t attr) {
  uint32_t at = (uint32_t{m.text_segment()} << 4) + static_cast<uint32_t>((row * 80 + column) * 2);
  m.memory().write8(at, code);
  m.memory().write8(at + 1, attr);
}

// Cells written and the cursor moved and reshaped, step by step, on each text
// mode: every picture given, drawn again only in the rows that changed, is the
// whole picture the renderer makes of that moment.
TEST(ScreenFrames, PicturesFollowingChangedRowsAreTheWholeScreensPictures) {
  std::mt19937 chance(7);
  auto below = [&](int n) { return static_cast<int>(chance() % static_cast<unsigned>(n)); };
  for (AdapterKind adapter : {AdapterKind::vga, AdapterKind::ega, AdapterKind::mda}) {
    PC_CASE(static_cast<int>(adapter));
    Machine m(MachineConfig{adapter});
    PcFont font = font_for(adapter);
    ScreenFrames frames(font_for(adapter));
    for (int step = 0; step < 120; ++step) {
      PC_CASE(step);
      for (int n = below(4); n > 0; --n)
        put(m, below(80), below(25), static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256)));
      if (below(3) == 0) bios_set_cursor(m, below(80), below(25));
      if (below(8) == 0)
        bios_set_cursor_shape(m, static_cast<uint8_t>(below(14)), static_cast<uint8_t>(below(14)));
      // Through the blink phases, a 60th of a second and more at a time.
      ScreenFrames::Frame frame = frames.frame(m, static_cast<uint64_t>(step) * 41'000);
      BlinkPhase phase{(frame.phase & 2) != 0, (frame.phase & 1) != 0};
      Picture whole = render_text_screen(m, font, phase);
      ASSERT_EQ(frame.picture->rgb, whole.rgb);
    }
  }
}

// The window holds frames 60 a second apart only after the program's changes:
// a blink that shows a phase drawn anew for a change already given is no news,
// nor is a write that leaves the screen as it was.
TEST(ScreenFrames, OnlyTheFirstPictureAfterAChangeIsNews) {
  Machine m;
  put(m, 0, 0, 0xDB, 0x8E);  // a blinking yellow block
  bios_set_cursor(m, 2, 0);
  bios_set_cursor_shape(m, 0x00, 0x07);
  ScreenFrames frames(font_for(AdapterKind::vga));
  struct Case {
    uint64_t us;
    int change;  // 0 none, 1 a new cell, 2 a cell written as it was
    bool news;
  };
  const Case cases[] = {{0, 0, true},        {140'000, 0, false}, {270'000, 0, false},
                        {410'000, 0, false}, {420'000, 1, true},  {540'000, 0, false},
                        {545'000, 2, false}, {550'000, 1, true},  {680'000, 0, false}};
  for (const Case& c : cases) {
    PC_CASE(c.us);
    if (c.change == 1) put(m, static_cast<int>(c.us / 10'000 % 80), 5, 'A', 0x07);
    if (c.change == 2) put(m, 0, 0, 0xDB, 0x8E);
    ScreenFrames::Frame frame = frames.frame(m, c.us);
    EXPECT_EQ(frame.news, c.news);
    // A phase drawn again for the change still counts as drawn for the view.
    if (c.us == 540'000) {
      EXPECT_TRUE(frame.drawn);
    }
  }
}

TEST_F(OffscreenWindow, BlinkingCharactersAndTheCursorTakeTurns) {
  Machine m;
  put(m, 0, 0, 0xDB, 0x8E);  // a blinking yellow block
  bios_set_cursor(m, 2, 0);
  bios_set_cursor_shape(m, 0x00, 0x07);
  std::string error;
  std::unique_ptr<WindowView> view = WindowView::open("blink", 720, error);
  ASSERT_TRUE(view) << error;
  ScreenFrames frames(font_for(AdapterKind::vga));
  const Rgb yellow{0xFF, 0xFF, 0x55};
  const Rgb grey{0xAA, 0xAA, 0xAA};
  const Rgb black{0, 0, 0};
  struct Case {
    uint64_t us;
    bool block_shows, cursor_shows;
  };
  const Case cases[] = {{0, true, true},
                        {140'000, true, false},
                        {270'000, false, true},
                        {410'000, false, false},
                        {540'000, true, true}};
  for (const Case& c : cases) {
    PC_CASE(c.us);
    ScreenFrames::Frame frame = frames.frame(m, c.us);
    EXPECT_TRUE(frame.changed);
    // Each phase is drawn once, the last one again at the next turn.
    EXPECT_EQ(frame.drawn, c.us < 540'000);
    view->show(*frame.picture, frame.phase, frame.drawn);
    Picture got = shown(*view, Picture(720, 400));
    EXPECT_EQ(got.at(4, 8), c.block_shows ? yellow : black);
    EXPECT_EQ(got.at(2 * 9 + 4, 8), c.cursor_shows ? grey : black);
    // The same moment again changes nothing.
    EXPECT_FALSE(frames.frame(m, c.us + 1).changed);
  }
  // Nothing that blinks: no change to wait for. With blinking off, bit 7
  // brightens the background and the character stays.
  bios_set_cursor_shape(m, 0x20, 0x00);
  uint8_t control = m.bda8(bda::kModeControl);
  m.set_bda8(bda::kModeControl, static_cast<uint8_t>(control & ~0x20));
  view->show(*frames.frame(m, 270'000).picture);
  EXPECT_EQ(frames.next_blink_us(m, 270'000), UINT64_MAX);
  Picture got = shown(*view, Picture(720, 400));
  EXPECT_EQ(got.at(4, 8), yellow);
  EXPECT_EQ(got.at(2 * 9 + 4, 8), black);
}

TEST_F(OffscreenWindow, CursorShapesFromTheDisplayController) {
  struct Case {
    AdapterKind adapter;
    uint8_t start, end;
    int first, last;  // lit lines of the cell; -1 for none
  };
  const Case cases[] = {
      {AdapterKind::vga, 0x06, 0x07, 12, 15}, {AdapterKind::vga, 0x0E, 0x0F, 14, 15},
      {AdapterKind::vga, 0x00, 0x07, 0, 15},  {AdapterKind::ega, 0x06, 0x07, 10, 13},
      {AdapterKind::cga, 0x06, 0x07, 12, 15}, {AdapterKind::mda, 0x0B, 0x0C, 11, 12},
      {AdapterKind::mda, 0x00, 0x0D, 0, 13},  {AdapterKind::vga, 0x26, 0x07, -1, -1},
  };
  for (const Case& c : cases) {
    PC_CASE(adapter_name(c.adapter), testing::Hex(c.start), testing::Hex(c.end));
    Machine m(MachineConfig{c.adapter});
    bios_set_cursor(m, 5, 2);
    bios_set_cursor_shape(m, c.start, c.end);
    std::string error;
    std::unique_ptr<WindowView> view = WindowView::open("cursor", 80 * text_cell_width(c.adapter), error);
    ASSERT_TRUE(view) << error;
    ScreenFrames frames(font_for(c.adapter));
    view->show(*frames.frame(m, 0).picture);
    int cell_w = text_cell_width(c.adapter);
    int cell_h = glyph_height(c.adapter);
    Picture got = shown(*view, Picture(80 * cell_w, 25 * cell_h));
    for (int line = 0; line < cell_h; ++line) {
      bool lit = line >= c.first && line <= c.last;
      EXPECT_EQ(got.at(5 * cell_w + 3, 2 * cell_h + line) == Rgb{}, !lit) << "line " << line;
    }
  }
}

// The whole front-end with SDL's own events pushed into its queue, as the
// window system would deliver them.
class OffscreenFrontEnd : public OffscreenWindow {
 protected:
  void SetUp() override {
    std::string error;
    frontend_ = make_sdl_frontend(KeyScript{}, "keys", AdapterKind::vga, error);
    ASSERT_TRUE(frontend_) << error;
    machine_.set_frontend(frontend_.get());
  }
  void TearDown() override {
    machine_.set_frontend(nullptr);
    frontend_.reset();
  }

  static void push_key(Uint32 type, SDL_Scancode code, bool repeat = false, Uint16 mods = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mods;
    SDL_PushEvent(&e);
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  static void push_window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  // The bytes the keyboard controller delivered, the program waiting for keys
  // all the while, until `count` came (or it is clear they will not), and a
  // little longer, so that bytes beyond them show too.
  std::vector<uint8_t> delivered(size_t count) {
    auto wait = [&] {
      machine_.wait_for_input(true);
      for (int j = 0; j < 8; ++j) machine_.poll();
    };
    for (int i = 0; i < 24 && machine_.keyboard().log().size() < count; ++i) wait();
    for (int i = 0; i < 2; ++i) wait();
    std::vector<uint8_t> bytes;
    for (const KeyboardController::Delivery& d : machine_.keyboard().log()) bytes.push_back(d.byte);
    return bytes;
  }

  Machine machine_;
  std::unique_ptr<FrontEnd> frontend_;
};

TEST_F(OffscreenFrontEnd, KeyEventsReachTheKeyboardAsScanCodes) {
  push_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, true);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_H, false, KMOD_LSHIFT);
  push_text("H");
  push_key(SDL_KEYUP, SDL_SCANCODE_H);
  push_key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_UP);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_UP, true);
  push_key(SDL_KEYUP, SDL_SCANCODE_UP);
  push_text("\xC3\xA9");  // é from an input method: Alt and 130 on the keypad
  const std::vector<uint8_t> expected = {0x2A, 0x2A, 0x23, 0xA3, 0xAA, 0xE0, 0x48, 0xE0, 0x48, 0xE0,
                                         0xC8, 0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x52, 0xD2, 0xB8};
  EXPECT_EQ(testing::shown_bytes(delivered(expected.size())), testing::shown_bytes(expected));
}

TEST_F(OffscreenFrontEnd, LosingTheFocusReleasesEveryHeldKey) {
  push_key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_X, false, KMOD_RCTRL | KMOD_LALT);
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_key(SDL_KEYUP, SDL_SCANCODE_X);  // the host tells it later, or never
  push_key(SDL_KEYUP, SDL_SCANCODE_LALT);
  const std::vector<uint8_t> expected = {0xE0, 0x1D, 0x38, 0x2D, 0xAD, 0xB8, 0xE0, 0x9D};
  EXPECT_EQ(testing::shown_bytes(delivered(expected.size())), testing::shown_bytes(expected));
}

TEST_F(OffscreenFrontEnd, TheCloseEndsTheRunWithItsStatus) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    machine_.poll();
    ADD_FAILURE() << "the close did not end the run";
  } catch (const HostEnd& end) {
    EXPECT_EQ(end.status, kHostEndStatus);
  }
}

}  // namespace
}  // namespace pc
