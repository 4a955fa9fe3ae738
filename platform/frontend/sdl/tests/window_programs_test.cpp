// The real programs in a window: on SDL's offscreen video driver where no
// display is needed (the speaker through SDL's disk audio, the ends), and in
// real windows on a private X display (keys typed with xdotool, screenshots
// compared with the headless pictures of the same state, the close button).
// The X tests skip, saying why, where no X server can start.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/frontend/sdl/picture_fit.h"
#include "platform/testing/background_run.h"
#include "platform/testing/pictures.h"
#include "platform/testing/png_reading.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/testing/x_display.h"

namespace pc {
namespace {

using namespace std::chrono_literals;
using testing::BackgroundRun;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

constexpr auto kRunLimit = 20s;

std::string probe() { return testing::program_path("window_probe"); }

// A run in a window on the offscreen driver, silent unless told otherwise.
RunOptions offscreen(std::vector<std::string> args) {
  RunOptions o;
  o.args = std::move(args);
  o.env = {{"PC_FRONTEND", "sdl"}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
  return o;
}

// What the speaker played, as SDL's disk audio driver wrote it (16-bit mono
// samples at 48 kHz, as the front-end asks for them), and how long the machine
// kept the speaker on, in seconds, as the probe says.
struct SpeakerRun {
  std::vector<int16_t> samples;
  double tone_seconds = 0;
};
SpeakerRun speaker_run(const std::vector<std::string>& args) {
  TempDir dir;
  RunOptions o = offscreen(args);
  o.env["SDL_AUDIODRIVER"] = "disk";
  o.env["SDL_DISKAUDIOFILE"] = dir.file("speaker.raw");
  RunResult run = testing::run_binary(probe(), o);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  SpeakerRun result;
  std::string raw = testing::read_file(dir.file("speaker.raw"));
  result.samples.resize(raw.size() / 2);
  std::memcpy(result.samples.data(), raw.data(), result.samples.size() * 2);
  size_t at = run.out.find("tone lasted ");
  EXPECT_NE(at, std::string::npos) << run.out;
  if (at != std::string::npos) result.tone_seconds = std::stod(run.out.substr(at + 12)) / 1e6;
  return result;
}

TEST(WindowRun, TheSpeakerPlaysItsTonesAsSquareWaves) {
  struct Case {
    std::vector<std::string> args;
    double hz;  // 1193182 / the divisor, as the PIT divides
    double seconds;
  };
  const Case cases[] = {
      {{"tone", "440", "500"}, 440, 0.5},  // divisor 2711
      {{"bell"}, 896, 0.5},                // the BIOS's bell: divisor 1331 for half a second
  };
  for (const Case& c : cases) {
    PC_CASE(c.args[0]);
    SpeakerRun run = speaker_run(c.args);
    const std::vector<int16_t>& samples = run.samples;
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    size_t last = samples.size();
    while (last > first && samples[last - 1] == 0) --last;
    ASSERT_GT(last, first) << "no tone in " << samples.size() << " samples";
    std::vector<size_t> changes;  // samples where the level changes
    for (size_t i = first + 1; i < last; ++i) {
      ASSERT_NE(samples[i], 0) << "a gap in the tone at sample " << i - first;
      if ((samples[i] > 0) != (samples[i - 1] > 0)) changes.push_back(i);
    }
    ASSERT_GT(changes.size(), 2u);
    // The disk driver asks for its buffers late (every 10 ms plus its own
    // work, later still on a busy machine); the tone keeps its length in
    // samples all the same: the length the machine kept the speaker on, which
    // is the program's (a busy machine may end its delay a little late, never
    // early).
    EXPECT_GE(run.tone_seconds, c.seconds);
    EXPECT_LT(run.tone_seconds, c.seconds + 0.25);
    EXPECT_NEAR(static_cast<double>(last - first) / 48'000, run.tone_seconds, 0.002);
    // Two level changes a period, evenly.
    double half_periods = static_cast<double>(changes.size() - 1);
    double span = static_cast<double>(changes.back() - changes.front()) / 48'000;
    EXPECT_NEAR(half_periods / 2 / span, c.hz, 0.2);
  }
}

// Without a sound device (this machine has none; ALSA's library, which SDL's
// own choice reaches, would say so in eight lines of its own) the one line is
// all; where a device opens, nothing is said.
TEST(WindowRun, SoundThatCannotOpenIsOneLineAndTheProgramGoesOn) {
  for (const char* driver : {"", "no_such_driver"}) {
    PC_CASE(driver);
    RunOptions o = offscreen({"tone", "440", "50"});
    if (*driver != 0)
      o.env["SDL_AUDIODRIVER"] = driver;
    else
      o.env.erase("SDL_AUDIODRIVER");
    RunResult run = testing::run_binary(probe(), o);
    EXPECT_EQ(run.exit_status, 0);
    if (*driver == 0 && run.err.empty()) continue;
    EXPECT_EQ(run.err.rfind("window_probe: no sound: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// An X display number no server holds.
std::string display_without_server() {
  for (int n = 4000;; ++n) {
    std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
        !std::filesystem::exists("/tmp/.X" + number + "-lock"))
      return ":" + number;
  }
}

// No display, as in an ssh session: one line and status 2 at once, whether
// SDL_VIDEODRIVER names the driver or SDL would choose (and find only the
// drivers that show nothing).
TEST(WindowRun, NoDisplayIsOneLineAndStatusTwo) {
  struct Case {
    const char* driver;  // SDL_VIDEODRIVER, "" for none
    std::string display;
    const char* reason;
  };
  const Case cases[] = {
      {"x11", "", "x11 not available"},
      {"", "", "no display: DISPLAY is not set"},
      {"", display_without_server(), "no display answers at DISPLAY=:"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.driver, c.display);
    RunOptions o;
    o.env = {{"PC_FRONTEND", "sdl"}};
    if (*c.driver != 0) o.env["SDL_VIDEODRIVER"] = c.driver;
    if (!c.display.empty()) o.env["DISPLAY"] = c.display;
    BackgroundRun background(probe(), o);
    RunResult run = background.wait(kRunLimit);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err.rfind(std::string("window_probe: cannot open a window (") + c.reason, 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("PC_FRONTEND=headless"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// SIGTERM reaches a windowed program as the window's close: the program ends
// as Halt(143) ends it, exit procedures first, and the screen file is written;
// an exit procedure that waits for a key does not keep it.
TEST(WindowRun, SigtermEndsTheProgramAsTheCloseButtonDoes) {
  for (const char* what : {"wait", "wait-again"}) {
    PC_CASE(what);
    RunOptions o = offscreen({what});
    o.screen_file = "screen.txt";
    BackgroundRun run(probe(), o);
    ASSERT_TRUE(testing::poll_until([&] { return run.out_so_far().find("probe waits") != std::string::npos; },
                                    kRunLimit))
        << run.err_so_far();
    run.signal(SIGTERM);
    RunResult end = run.wait(kRunLimit);
    EXPECT_EQ(end.exit_status, 143) << end.err;
    EXPECT_NE(end.out.find("exit procedure ran with code 143"), std::string::npos) << end.out;
    EXPECT_EQ(end.screen.rfind("Press a key to end the probe.", 0), 0u) << end.screen;
  }
}

// A private X server for one test, and the programs' picture read back from
// their windows.
class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why_not;
    x_ = testing::XDisplay::start(why_not);
    if (!x_) GTEST_SKIP() << "no X server for real windows: " << why_not;
  }

  RunOptions in_window(std::vector<std::string> args = {}) const {
    RunOptions o;
    o.args = std::move(args);
    o.env = {{"PC_FRONTEND", "sdl"}, {"DISPLAY", x_->name()}, {"SDL_AUDIODRIVER", "dummy"}};
    o.working_dir = dir_.path();
    o.screen_file = "screen.txt";
    return o;
  }

  // The window of `program`, once it shows what a headless run shows when the
  // program first waits for a key (so its keyboard handler is in place before
  // anything is typed); "" when none came.
  std::string window_of(const std::string& program) const {
    std::string id = x_->wait_for_window(program, kRunLimit);
    if (id.empty()) return id;
    x_->focus(id);
    std::vector<testing::Cell> cells = wait_until_shows(id, headless_picture(program, ""));
    EXPECT_LE(cells.size(), 1u) << "the first frame of " << program << " did not come";
    return id;
  }

  // What the window shows, at the picture's own size.
  Picture shown(const std::string& window, int width, int height) const {
    Picture shot = x_->screenshot(window);
    PixelRect r = monitor_rect(shot.width, shot.height);
    return testing::unscale(shot, r.x, r.y, r.w, r.h, width, height);
  }

  // The picture a headless run of `program` typing `keys` shows at the end.
  Picture headless_picture(const std::string& program, const std::string& keys) const {
    TempDir snap;
    RunOptions o;
    o.env = {{"PC_FRONTEND", "headless"}, {"PC_KEYS", keys + "<Snap:" + snap.file("end.png") + ">"}};
    o.working_dir = dir_.path();
    testing::run_binary(testing::program_path(program), o);
    return testing::read_png(snap.file("end.png"));
  }

  // Waits until the window shows `expected` but for the cursor, whose cell
  // may be in the "off" phase of its blinking; the cells that still differ.
  std::vector<testing::Cell> wait_until_shows(const std::string& window, const Picture& expected) const {
    std::vector<testing::Cell> cells;
    testing::poll_until(
        [&] {
          cells = testing::differing_cells(shown(window, expected.width, expected.height), expected, 9, 16);
          return cells.size() <= 1;
        },
        kRunLimit, 50ms);
    return cells;
  }

  TempDir dir_;
  std::unique_ptr<testing::XDisplay> x_;
};

TEST_F(RealWindow, TheCloseButtonEndsTheProgramWithItsStatus) {
  enum class Close { button, destroyed, killed };
  for (Close how : {Close::button, Close::destroyed, Close::killed}) {
    PC_CASE(static_cast<int>(how));
    BackgroundRun run(probe(), in_window());
    std::string window = window_of("window_probe");
    ASSERT_FALSE(window.empty()) << run.err_so_far();
    ASSERT_TRUE(testing::poll_until([&] { return run.out_so_far().find("probe waits") != std::string::npos; },
                                    kRunLimit));
    switch (how) {
      case Close::button: ASSERT_TRUE(x_->request_close(window)); break;
      case Close::destroyed: x_->xdotool("windowclose " + window); break;
      case Close::killed: x_->xdotool("windowkill " + window); break;
    }
    RunResult end = run.wait(kRunLimit);
    EXPECT_EQ(end.exit_status, 143) << end.err;
    EXPECT_NE(end.out.find("exit procedure ran with code 143"), std::string::npos) << end.out;
    EXPECT_EQ(end.screen.rfind("Press a key to end the probe.", 0), 0u) << end.screen;
    EXPECT_EQ(end.err, how == Close::killed ? "window_probe: the window's display went away\n" : "");
    // The window went with the program.
    EXPECT_EQ(x_->xdotool("search --name '^window_probe$'"), "");
  }
}

// A closed window is the person asking the program to stop: the keyboard
// demonstrations' trap, which reports Ctrl-Break and errors on the standard
// output, says nothing of it.
TEST_F(RealWindow, ClosingAKeyboardDemonstrationReportsNoError) {
  for (const char* program : {"morekeys", "shiftkeys", "noreboot"}) {
    PC_CASE(program);
    BackgroundRun run(testing::program_path(program), in_window());
    std::string window = window_of(program);
    ASSERT_FALSE(window.empty()) << run.err_so_far();
    ASSERT_TRUE(x_->request_close(window));
    RunResult end = run.wait(kRunLimit);
    EXPECT_EQ(end.exit_status, 143) << end.err;
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "");
  }
}

TEST_F(RealWindow, ShiftkeysSeesShiftCapsLockAndCtrlPressedAlone) {
  BackgroundRun run(testing::program_path("shiftkeys"), in_window());
  std::string window = window_of("shiftkeys");
  ASSERT_FALSE(window.empty()) << run.err_so_far();
  x_->xdotool(
      "keydown Shift_L keyup Shift_L keydown Caps_Lock keyup Caps_Lock keydown Control_L keyup Control_L");
  Picture expected = headless_picture("shiftkeys", "<LShift><CapsLock><Ctrl>");
  EXPECT_LE(wait_until_shows(window, expected).size(), 1u);
  // Ctrl+Pause is Ctrl-Break, which ends it.
  x_->xdotool("key ctrl+Pause");
  RunResult end = run.wait(kRunLimit);
  EXPECT_EQ(end.exit_status, 255) << end.err;
  EXPECT_NE(end.out.find("USER BREAK"), std::string::npos) << end.out;
}

TEST_F(RealWindow, MorekeysGetsAltWithKeypadFour) {
  BackgroundRun run(testing::program_path("morekeys"), in_window());
  std::string window = window_of("morekeys");
  ASSERT_FALSE(window.empty()) << run.err_so_far();
  // KP_Left is the keypad's 4 key with the host's Num Lock off.
  x_->xdotool("keydown Alt_L key KP_Left keyup Alt_L");
  Picture expected = headless_picture("morekeys", "<Alt-KP4>");
  EXPECT_LE(wait_until_shows(window, expected).size(), 1u);
  x_->xdotool("key Escape");
  RunResult end = run.wait(kRunLimit);
  EXPECT_EQ(end.exit_status, 0) << end.err;
}

TEST_F(RealWindow, TessellaDrawsABoxAsItDoesHeadless) {
  BackgroundRun run(testing::program_path("tessella"), in_window());
  std::string window = window_of("tessella");
  ASSERT_FALSE(window.empty()) << run.err_so_far();
  x_->xdotool(
      "key Escape Right Right Right Right Right Tab Right Right Right F2 Down Down F4 Left Left Left F3 "
      "Up Up F1");
  Picture expected = headless_picture(
      "tessella",
      "<Esc><Right><Right><Right><Right><Right><Tab><Right><Right><Right><F2><Down><Down><F4>"
      "<Left><Left><Left><F3><Up><Up><F1>");
  EXPECT_LE(wait_until_shows(window, expected).size(), 1u);
  x_->xdotool("key alt+F10");
  RunResult end = run.wait(kRunLimit);
  EXPECT_EQ(end.exit_status, 0) << end.err;
}

// Alt+Enter fills the screen with the picture, letterboxed at 4:3, and gives
// the window back; the PC sees the Alt alone.
TEST_F(RealWindow, AltEnterTogglesFullScreen) {
  std::unique_ptr<testing::TestWindowManager> manager = testing::TestWindowManager::start(*x_);
  ASSERT_TRUE(manager);
  BackgroundRun run(probe(), in_window());
  std::string window = window_of("window_probe");
  ASSERT_FALSE(window.empty()) << run.err_so_far();
  Picture expected = headless_picture("window_probe", "");
  ASSERT_LE(wait_until_shows(window, expected).size(), 1u);
  Picture windowed = x_->screenshot(window);
  x_->xdotool("key alt+Return");
  ASSERT_TRUE(testing::poll_until([&] { return x_->screenshot(window).width == 1280; }, kRunLimit));
  Picture full = x_->screenshot(window);
  EXPECT_EQ(full.height, 1024);
  EXPECT_EQ(monitor_rect(full.width, full.height), (PixelRect{0, 32, 1280, 960}));
  EXPECT_EQ(full.at(640, 16), (Rgb{0, 0, 0}));
  EXPECT_LE(wait_until_shows(window, expected).size(), 1u);
  x_->xdotool("key alt+Return");
  ASSERT_TRUE(testing::poll_until([&] { return x_->screenshot(window).width == windowed.width; }, kRunLimit));
  x_->xdotool("key x");
  RunResult end = run.wait(kRunLimit);
  EXPECT_EQ(end.exit_status, 0) << end.err;
}

// A window that went full screen, and one that came back from it, closes as
// every window does, by its close button or destroyed by another client:
// status 143, exit procedures, the screen file. Each way is taken twice, since
// where Xlib failed here depended on timing.
TEST_F(RealWindow, AWindowClosesAsEveryWindowDoesAfterAltEnter) {
  std::unique_ptr<testing::TestWindowManager> manager = testing::TestWindowManager::start(*x_);
  ASSERT_TRUE(manager);
  struct Case {
    int toggles;  // 1: closed in full screen, 2: after coming back
    bool destroyed;
  };
  const Case cases[] = {{1, false}, {2, false}, {1, true}, {2, true}};
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      PC_CASE(c.toggles, c.destroyed, round);
      BackgroundRun run(probe(), in_window());
      std::string window = window_of("window_probe");
      ASSERT_FALSE(window.empty()) << run.err_so_far();
      int windowed_width = x_->screenshot(window).width;
      for (int i = 0; i < c.toggles; ++i) {
        x_->xdotool("key alt+Return");
        int want = i % 2 == 0 ? 1280 : windowed_width;
        ASSERT_TRUE(testing::poll_until([&] { return x_->screenshot(window).width == want; }, kRunLimit));
      }
      if (c.destroyed)
        x_->xdotool("windowclose " + window);
      else
        ASSERT_TRUE(x_->request_close(window));
      RunResult end = run.wait(kRunLimit);
      EXPECT_EQ(end.exit_status, 143) << end.err;
      EXPECT_EQ(end.err, "");
      EXPECT_NE(end.out.find("exit procedure ran with code 143"), std::string::npos) << end.out;
      EXPECT_EQ(end.screen.rfind("Press a key to end the probe.", 0), 0u) << end.screen;
    }
  }
}

}  // namespace
}  // namespace pc
