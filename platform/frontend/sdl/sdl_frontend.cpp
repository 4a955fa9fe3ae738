#include "platform/frontend/sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/screen_render.h"
#include "platform/frontend/screen_dump.h"
#include "platform/frontend/sdl/screen_frames.h"
#include "platform/frontend/sdl/tone_output.h"
#include "platform/frontend/sdl/video_drivers.h"
#include "platform/frontend/sdl/window_keys.h"
#include "platform/frontend/sdl/window_view.h"
#include "platform/frontend/sdl/x11_watch.h"
#include "platform/input/key_input.h"
#include "platform/machine/input_wait.h"
#include "platform/machine/machine.h"

namespace pc {

namespace {

// A program waiting for a key sleeps in SDL's event wait until a key comes,
// the screen blinks or the program could see something else (the timer's
// next tick, see next_observable_us): nothing else changes the screen
// meanwhile.
constexpr int kLongestWaitMs = 250;
// How often the machine lets the window look for a change to show, and the
// shortest time between two frames (60 a second).
constexpr uint64_t kLookUs = 1'000;
constexpr uint64_t kFrameUs = 16'667;

class SdlFrontEnd final : public FrontEnd {
 public:
  SdlFrontEnd(std::string title, std::unique_ptr<X11Watch> watch, std::unique_ptr<WindowView> view,
              PcFont font, KeyScript script)
      : title_(std::move(title)),
        watch_(std::move(watch)),
        view_(std::move(view)),
        frames_(std::move(font)),
        input_(std::move(script), write_screen) {
    watch_->attach(view_->window());
    SDL_StartTextInput();
  }

  ~SdlFrontEnd() override { close_window(); }

  void pump(Machine& m) override {
    // The program's next call into the platform after a wait finds the events
    // just read.
    if (!just_waited_) handle_events(m, 0);
    just_waited_ = false;
    end_if_closed(m);
  }

  void input_wanted(Machine& m, bool blocking) override {
    if (input_.give_next(m, blocking) != KeyInput::Given::nothing) {
      key_tests_.reset();
      return;
    }
    // A program that waits for a key after its window was closed (in an exit
    // procedure) would keep the window's end waiting: it ends now.
    if (blocking && closing_) m.end_by_host(kHostEndStatus);
    // The program looks for a key and finds none: what it has drawn shows now.
    show(m, false);
    if (blocking || key_tests_.found_nothing(m)) {
      show(m, true);
      handle_events(m, wait_ms(m, blocking));
      key_tests_.woke(m);
    }
    end_if_closed(m);
  }

  // Asked at every look the machine gives it (frame_interval_us): a change
  // shows at the first look after it, unless another change was shown less
  // than a 60th of a second before, when it waits for the end of that frame.
  // So a change after a quiet spell shows at once, and a program that draws
  // all the while gets 60 frames a second.
  void present(const Machine& m) override { show(m, false); }
  uint64_t frame_interval_us() const override { return kLookUs; }

  void sound(uint32_t hz) override {
    if (!tone_ && hz != 0 && !audio_failed_) {
      std::string error;
      tone_ = ToneOutput::open(error);
      if (!tone_) {
        // Once, and the program goes on without its speaker.
        audio_failed_ = true;
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.c_str());
      }
    }
    if (tone_) tone_->set_frequency(hz);
  }

  std::vector<std::string> finish(const Machine& m) override {
    show(m, true);
    close_window();
    std::vector<std::string> errors = input_.end_of_run_errors();
    if (display_lost_) errors.insert(errors.begin(), "the window's display went away");
    return errors;
  }

 private:
  // `now`: a program that waits for a key has drawn what it means to show.
  void show(const Machine& m, bool now) {
    if (!view_ || view_->gone()) return;
    uint64_t at = m.clock().now_us();
    if (!now && shown_once_ && at - last_shown_us_ < kFrameUs) return;
    ScreenFrames::Frame frame = frames_.frame(m, at);
    if (!frame.changed) return;
    view_->show(*frame.picture, frame.phase, frame.drawn);
    // A blink alone is no frame of the program's, even one that shows a
    // phase drawn anew for a change already shown: the next change need not
    // wait for it.
    if (frame.news) {
      last_shown_us_ = at;
      shown_once_ = true;
    }
  }

  void handle_events(Machine& m, int timeout_ms) {
    if (!view_) return;
    if (input_.host_keys().empty() && !m.keyboard().has_pending()) {
      uint8_t shift_state = m.bda8(bda::kShiftState);
      keys_.set_pc_locks((shift_state & shift::kCapsLock) != 0, (shift_state & shift::kNumLock) != 0);
    }
    std::vector<uint8_t> bytes;
    close_seen_ = false;
    if (check_display()) {
      SDL_Event e;
      bool got = timeout_ms > 0 ? SDL_WaitEventTimeout(&e, timeout_ms) != 0 : SDL_PollEvent(&e) != 0;
      while (got && check_display()) {
        handle(e, bytes);
        got = SDL_PollEvent(&e) != 0;
      }
    }
    // One close of the window comes as several events (the window's, SDL's
    // quit): they make one request.
    if (close_seen_) ++close_requests_;
    if (!bytes.empty()) input_.host_keys().push_bytes(bytes);
    just_waited_ = timeout_ms > 0;
  }

  // False, with the window closed, when its X connection is gone.
  bool check_display() {
    if (display_lost_) return false;
    if (watch_->connection_lost()) {
      display_lost_ = true;
      view_->set_gone();
      close_seen_ = true;
      return false;
    }
    return true;
  }

  void handle(const SDL_Event& e, std::vector<uint8_t>& bytes) {
    switch (e.type) {
      case SDL_QUIT: close_seen_ = true; return;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: close_seen_ = true; return;
          case SDL_WINDOWEVENT_FOCUS_LOST: keys_.focus_lost(bytes); return;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: view_->redraw(); return;
          default: return;
        }
      case SDL_KEYDOWN: key_down(e.key, bytes); return;
      case SDL_KEYUP: keys_.key_up(e.key.keysym.scancode, bytes); return;
      case SDL_TEXTINPUT: keys_.text(e.text.text, bytes); return;
      case SDL_SYSWMEVENT:
        if (watch_->destroys_window(e)) {
          view_->set_gone();
          close_seen_ = true;
        }
        return;
      default: return;
    }
  }

  void key_down(const SDL_KeyboardEvent& key, std::vector<uint8_t>& bytes) {
    // The text a key types comes as the event right after it.
    SDL_Event next;
    const char* text = nullptr;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT &&
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
      text = next.text.text;
    WindowKeys::Action action =
        keys_.key_down(key.keysym.scancode, key.repeat != 0, key.keysym.mod, text, bytes);
    if (action == WindowKeys::Action::toggle_fullscreen) view_->toggle_fullscreen();
  }

  // The window's close ends the program as Halt does, exit procedures first,
  // once the machine is outside its hardware interrupts; a second close
  // while those run ends it at once.
  void end_if_closed(Machine& m) {
    if (close_requests_ == 0 || m.in_hardware_interrupt()) return;
    if (closing_ && close_requests_ == handled_requests_) return;
    closing_ = true;
    handled_requests_ = close_requests_;
    m.end_by_host(kHostEndStatus);
  }

  int wait_ms(const Machine& m, bool blocking) const {
    uint64_t now = m.clock().now_us();
    uint64_t until = std::min(frames_.next_blink_us(m, now), next_observable_us(m, blocking));
    return wait_ms_until(now, until, kLongestWaitMs);
  }

  void close_window() {
    if (!view_) return;
    tone_.reset();
    watch_->window_closing();
    bool window_gone = view_->gone();
    view_.reset();
    // SDL's end destroys the windows it knows, taking a full-screen one out of
    // full screen and waiting for the window system to confirm each step:
    // with the window destroyed by another client, or its display gone, that
    // confirmation never comes. What is left of SDL then goes with the
    // process, which is ending.
    if (!display_lost_ && !window_gone) SDL_Quit();
    watch_.reset();
  }

  std::string title_;
  std::unique_ptr<X11Watch> watch_;  // outlives SDL: made before it, destroyed after it
  std::unique_ptr<WindowView> view_;
  ScreenFrames frames_;
  WindowKeys keys_;
  KeyInput input_;
  std::unique_ptr<ToneOutput> tone_;
  bool audio_failed_ = false;
  bool display_lost_ = false;
  bool close_seen_ = false;  // in the events being read
  int close_requests_ = 0;
  int handled_requests_ = 0;
  bool closing_ = false;
  KeyTestWatch key_tests_;
  bool just_waited_ = false;
  uint64_t last_shown_us_ = 0;
  bool shown_once_ = false;
};

std::string environment(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

// SDL's video on a driver that shows a window: the one SDL_VIDEODRIVER names,
// or else one of those that show something; false with `why_not` set.
bool init_video(std::string& why_not) {
  bool named = !environment("SDL_VIDEODRIVER").empty();
  DisplayEnvironment env{environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                         environment("XDG_RUNTIME_DIR")};
  if (!named) {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) available.emplace_back(SDL_GetVideoDriver(i));
    std::string drivers = shown_video_drivers(available, env);
    if (drivers.empty()) {
      why_not = no_display_reason(env);
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  why_not = named ? SDL_GetError() : no_display_reason(env);
  return false;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: what the system's libraries below SDL keep until
// the process ends is not ours to free, and their count is no news on a
// program's standard error. Weak: a test that links this front-end and the
// loader of its module (window_module_loader.cpp) has them twice.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\n";
}
extern "C" __attribute__((weak)) const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

std::unique_ptr<FrontEnd> make_sdl_frontend(KeyScript script, const std::string& title, AdapterKind adapter,
                                            std::string& error) {
  // A fullscreen window stays when the person looks at another window.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  PcFont font;
  std::string font_error = load_pc_font(glyph_height(adapter), kConsoleFontDir, font);
  if (!font_error.empty()) {
    error = "cannot show the screen: " + font_error;
    return nullptr;
  }
  std::unique_ptr<X11Watch> watch = X11Watch::install();
  std::string why_not;
  if (!init_video(why_not)) {
    error = "cannot open a window (" + why_not + "); PC_FRONTEND=headless runs without one";
    return nullptr;
  }
  std::unique_ptr<WindowView> view = WindowView::open(title, 80 * text_cell_width(adapter), error);
  if (!view) {
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<SdlFrontEnd>(title, std::move(watch), std::move(view), std::move(font),
                                       std::move(script));
}

}  // namespace pc
