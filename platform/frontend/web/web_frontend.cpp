#include "platform/frontend/web/web_frontend.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/fonts/pc_font.h"
#include "platform/frontend/png/screen_render.h"
#include "platform/frontend/screen_dump.h"
#include "platform/frontend/sdl/screen_frames.h"
#include "platform/frontend/sdl/window_keys.h"
#include "platform/frontend/web/canvas_frame.h"
#include "platform/frontend/web/paste_keys.h"
#include "platform/frontend/web/web_page.h"
#include "platform/input/key_input.h"
#include "platform/machine/input_wait.h"
#include "platform/machine/machine.h"

namespace pc {

namespace {

// As in the window, a waiting program sleeps until a key, the next blink or
// the next moment it could see anything else; here at most this long, as each
// wake-up costs the page a task of the browser's (a key wakes it at once).
constexpr int kLongestWaitMs = 1000;
// How often the machine lets the page look for a change to show, and the
// shortest time between two frames (60 a second).
constexpr uint64_t kLookUs = 1'000;
constexpr uint64_t kFrameUs = 16'667;
// A program that works without waiting still gives the browser its event loop
// this often, so the page draws and takes keys.
constexpr auto kLongestRun = std::chrono::milliseconds(16);

class WebFrontEnd final : public FrontEnd {
 public:
  WebFrontEnd(PcFont font, KeyScript script)
      : frames_(std::move(font)), input_(std::move(script), write_screen), last_yield_(Host::now()) {}

  void pump(Machine& m) override { take_events(m); }

  void input_wanted(Machine& m, bool blocking) override {
    if (input_.give_next(m, blocking) != KeyInput::Given::nothing) {
      key_tests_.reset();
      return;
    }
    // The program looks for a key and finds none: what it has drawn shows now.
    show(m, false);
    if (blocking || key_tests_.found_nothing(m)) {
      show(m, true);
      web_page_wait(wait_ms(m, blocking), input_.script_used_up() ? 1 : 0);
      last_yield_ = Host::now();
      take_events(m);
      key_tests_.woke(m);
    }
  }

  // As in the window: a change shows at the first look after it unless one
  // was shown less than a frame before. The browser shows it once it has its
  // event loop again, which a working program gives it every frame.
  void present(const Machine& m) override {
    show(m, false);
    if (Host::now() - last_yield_ >= kLongestRun) {
      web_page_yield();
      last_yield_ = Host::now();
    }
  }
  uint64_t frame_interval_us() const override { return kLookUs; }

  void sound(uint32_t hz) override { web_page_sound(hz); }

  // The page keeps the last frame once the program is over, when nothing
  // blinks any more: it shows the cursor and the blinking characters, as a
  // .png does (both phases are on at machine time 0).
  std::vector<std::string> finish(const Machine& m) override {
    if (ScreenFrames::Frame frame = frames_.frame(m, 0); frame.changed) show_picture(frame);
    web_page_sound(0);
    return input_.end_of_run_errors();
  }

 private:
  using Host = std::chrono::steady_clock;

  void show(const Machine& m, bool now) {
    uint64_t at = m.clock().now_us();
    if (!now && shown_once_ && at - last_shown_us_ < kFrameUs) return;
    ScreenFrames::Frame frame = frames_.frame(m, at);
    if (!frame.changed) return;
    show_picture(frame);
    // A blink is no frame of the program's: the next change need not wait for it.
    if (frame.news) {
      last_shown_us_ = at;
      shown_once_ = true;
    }
  }

  void show_picture(const ScreenFrames::Frame& frame) {
    if (std::optional<PixelRect> box = canvas_.update(*frame.picture))
      web_page_show(canvas_.rgba(), canvas_.width(), canvas_.height(), box->x, box->y, box->w, box->h,
                    frame.phase);
  }

  void take_events(Machine& m) {
    if (input_.host_keys().empty() && !m.keyboard().has_pending()) {
      uint8_t shift_state = m.bda8(bda::kShiftState);
      keys_.set_pc_locks((shift_state & shift::kCapsLock) != 0, (shift_state & shift::kNumLock) != 0);
    }
    std::vector<uint8_t> bytes;
    WebEvent e{};
    while (web_page_next_event(&e) != 0) {
      auto code = static_cast<SDL_Scancode>(e.code);
      switch (e.type) {
        case kWebKeyDown:
          // Alt+Enter is the page's own key, as it is the window's: full screen.
          if (keys_.key_down(code, e.repeat != 0, static_cast<uint16_t>(e.mods), e.text[0] ? e.text : nullptr,
                             bytes) == WindowKeys::Action::toggle_fullscreen)
            web_page_toggle_fullscreen();
          break;
        case kWebKeyUp: keys_.key_up(code, bytes); break;
        case kWebText: keys_.text(e.text, bytes); break;
        case kWebFocusLost: keys_.focus_lost(bytes); break;
        case kWebPaste: type_paste(bytes); break;
        default: break;
      }
    }
    if (!bytes.empty()) input_.host_keys().push_bytes(bytes);
  }

  void type_paste(std::vector<uint8_t>& bytes) {
    size_t size = web_page_paste_text(nullptr, 0);
    std::string text(size, '\0');
    web_page_paste_text(text.data(), size);
    paste_keys(text, keys_, bytes);
  }

  int wait_ms(const Machine& m, bool blocking) const {
    uint64_t now = m.clock().now_us();
    uint64_t until = std::min(frames_.next_blink_us(m, now), next_observable_us(m, blocking));
    return wait_ms_until(now, until, kLongestWaitMs);
  }

  ScreenFrames frames_;
  CanvasFrame canvas_;
  WindowKeys keys_;
  KeyInput input_;
  KeyTestWatch key_tests_;
  uint64_t last_shown_us_ = 0;
  bool shown_once_ = false;
  Host::time_point last_yield_;
};

}  // namespace

std::unique_ptr<FrontEnd> make_web_frontend(KeyScript script, AdapterKind adapter, std::string& error) {
  PcFont font;
  std::string font_error = load_pc_font(glyph_height(adapter), kConsoleFontDir, font);
  if (!font_error.empty()) {
    error = "cannot show the screen: " + font_error;
    return nullptr;
  }
  return std::make_unique<WebFrontEnd>(std::move(font), std::move(script));
}

}  // namespace pc
