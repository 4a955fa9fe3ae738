#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/frontend/screen_dump.h"
#include "platform/frontend/terminal.h"
#include "platform/frontend/terminal/graphics_view.h"
#include "platform/frontend/terminal/key_decoder.h"
#include "platform/frontend/terminal/key_mapper.h"
#include "platform/frontend/terminal/renderer.h"
#include "platform/frontend/terminal/screen_frame.h"
#include "platform/frontend/terminal/terminal_capabilities.h"
#include "platform/frontend/terminal/tty.h"
#include "platform/input/key_input.h"
#include "platform/machine/graphics_pixels.h"
#include "platform/machine/input_wait.h"
#include "platform/machine/machine.h"

namespace pc {

namespace {

using Clock = std::chrono::steady_clock;

// How long the line must stay quiet before a lone ESC counts as the Esc key.
constexpr auto kEscapeTimeout = std::chrono::milliseconds(40);
// Terminals send a paste's end mark right behind its text, in the same write
// or the next: a paste that has waited this long in a quiet line has lost its
// end, and is typed as far as it came. Without the bound it would take every
// later key, Ctrl-C included, for pasted text.
constexpr auto kUnendedPasteQuiet = std::chrono::milliseconds(500);
// A program waiting for a person sleeps until a key comes or it could see
// something else; at the longest this long, so that a resize or a continue
// whose signal came just before the sleep is not left waiting.
constexpr int kLongestWaitMs = 250;
// The shortest time between two frames: a program that draws all the while
// gets 60 frames a second, and a change after a quiet spell shows at once.
constexpr uint64_t kFrameUs = 16'667;
constexpr auto kBellInterval = std::chrono::milliseconds(100);
// A Ctrl-Break waits in the queue like any key while the program takes its
// keys; one that has waited this long (a program busy computing, a key script
// still typing) is handed to the keyboard at once, with the keys before it.
constexpr auto kBreakWait = std::chrono::milliseconds(100);
// A picture waits this long at most for the terminal to say how it shows
// pictures (its answers come within milliseconds; over a slow line the picture
// comes as symbols first).
constexpr auto kAnswerWait = std::chrono::milliseconds(300);
// A picture is made whole each time (an image is a megabyte for kitty; the
// symbols cost the library milliseconds to choose): at the frame rate, a
// moving picture would keep a core, or the terminal, busy and the program
// waiting on its output. A change shows at most this late.
constexpr auto kPictureInterval = std::chrono::milliseconds(50);
// What a person is told where a program watches the keyboard itself and the
// terminal cannot report the modifier keys alone.
constexpr const char* kModifierTitle =
    "Shift, Ctrl and Alt pressed alone do not reach the PC in this terminal (they do in kitty or "
    "PC_FRONTEND=sdl)";
constexpr const char* kModifierLine =
    "This terminal does not report Shift, Ctrl or Alt pressed alone, so the program never saw them; "
    "kitty and the window (PC_FRONTEND=sdl) report them.";

ColourDepth colour_depth_from_environment() {
  const char* c = std::getenv("COLORTERM");
  std::string_view v = c ? c : "";
  return (v == "truecolor" || v == "24bit") ? ColourDepth::truecolor : ColourDepth::ansi16;
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  TerminalFrontEnd(std::unique_ptr<Tty> tty, KeyScript script, TerminalGraphics graphics)
      : tty_(std::move(tty)),
        renderer_(colour_depth_from_environment()),
        graphics_(colour_depth_from_environment()),
        graphics_setting_(graphics),
        input_(std::move(script), write_screen) {
    begin();
  }

  ~TerminalFrontEnd() override {
    // The Tty writes the restore string on its way out; keep it current.
    update_restore();
    await_last_answers();
  }

  void pump(Machine& m) override {
    check_signals();
    // The program's next call into the platform after a wait finds the bytes
    // just read; asking the terminal again at once would cost a key its time.
    if (!just_waited_) read_input(m, 0);
    just_waited_ = false;
    hand_over_waiting_break(m);
  }

  void input_wanted(Machine& m, bool blocking) override {
    note_unseen_modifiers(m);
    // While the notice hides the screen, keys wait: nobody can see what they
    // would do. A Ctrl-C still goes through after its wait.
    bool hold = !picture_shown_ && renderer_.shows_notice();
    if (!hold && input_.give_next(m, blocking) != KeyInput::Given::nothing) {
      key_tests_.reset();
      return;
    }
    // The program looks for a key and finds none: what it has drawn is what it
    // means the person to see, so it shows now rather than at the next frame.
    show(m, false);
    if (blocking || key_tests_.found_nothing(m)) {
      read_input(m, wait_ms(m, blocking));
      key_tests_.woke(m);
      just_waited_ = true;
    }
    check_signals();
    hand_over_waiting_break(m);
  }

  void present(const Machine& m) override { show(m, false); }

  std::vector<std::string> finish(const Machine& m) override {
    last_picture_ = {};  // the last change shows, however soon after the one before
    show(m, true);
    if (picture_shown_) {
      // An image that the restore deletes leaves the picture in symbols behind.
      std::optional<GraphicsPixels> pixels = read_graphics_pixels(m);
      if (graphics_.image_goes_at_exit() && pixels) {
        std::string out;
        graphics_.render_last_picture(*pixels, out);
        tty_->write_all(out);
      }
      update_restore();
    } else if (!renderer_.shows_whole_screen()) {
      // What stays above the prompt is the PC screen, whole, not a view of it or the notice.
      std::string out;
      renderer_.render_last_picture(capture_frame(m), out);
      tty_->write_all(out);
      update_restore();
    }
    return input_.end_of_run_errors();
  }

  void sound(uint32_t hz) override {
    // A terminal has no tone generator; the bell stands in for each tone's start.
    if (hz == 0) return;
    auto now = Clock::now();
    if (now - last_bell_ < kBellInterval) return;
    last_bell_ = now;
    tty_->write_all("\a");
  }

 private:
  // Sends what changed since the last frame, unless that frame went out less
  // than kFrameUs ago (`now` ignores that). Nothing is captured while the
  // display's memory and registers stay as they were.
  void show(const Machine& m, bool now) {
    if (shows_picture(m)) {
      // A picture keeps its own pace and knows when it is out of date.
      std::string out;
      present_picture(m, out);
      // The restore is made ready first: a signal in the middle of a large
      // frame (an image) must find what ends it.
      update_restore();
      if (!out.empty()) tty_->write_all(out);
      return;
    }
    ScreenStamp stamp = screen_stamp(m);
    if (!picture_shown_ && !redraw_ && shown_once_ && stamp == shown_stamp_) return;
    uint64_t at = m.clock().now_us();
    if (!picture_shown_ && !now && shown_once_ && at - shown_us_ < kFrameUs) return;
    std::string out;
    if (picture_shown_) leave_picture(out);
    capture_frame(m, frame_);
    // The rows written since the last frame rendered, where that frame's text
    // lay where this one's does.
    uint32_t address = text_frame_address(m);
    std::optional<uint32_t> rows_written;
    if (address != 0 && address == rendered_address_)
      rows_written = text_rows_written_since(m, address, rendered_generation_);
    rendered_address_ = address;
    rendered_generation_ = m.memory().video_generation();
    renderer_.render(frame_, out, rows_written);
    update_restore();
    if (!out.empty()) tty_->write_all(out);
    shown_stamp_ = stamp;
    shown_us_ = at;
    shown_once_ = true;
    redraw_ = false;
  }

  // How long a waiting program may sleep: until the next moment it could see
  // (the timer's tick), a frame held back by the frame cap is due, a lone ESC
  // becomes the Esc key, or a waiting Ctrl-C goes through.
  int wait_ms(const Machine& m, bool blocking) {
    uint64_t now = m.clock().now_us();
    uint64_t until = next_observable_us(m, blocking);
    if (redraw_ || screen_stamp(m) != shown_stamp_) until = std::min(until, shown_us_ + kFrameUs);
    int ms = wait_ms_until(now, until, kLongestWaitMs);
    if (shows_picture(m) && picture_due(m)) {
      ms = std::min(ms,
                    1 + static_cast<int>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(kPictureInterval).count()));
    }
    if (decoder_.has_pending()) ms = std::min(ms, 1 + static_cast<int>(kEscapeTimeout.count()));
    if (decoder_.in_paste()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kUnendedPasteQuiet -
                                                                        (Clock::now() - last_byte_));
      ms = std::clamp(static_cast<int>(left.count()) + 1, 1, ms);
    }
    if (break_waiting()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(kBreakWait - (Clock::now() - break_since_));
      ms = std::clamp(static_cast<int>(left.count()) + 1, 1, ms);
    }
    return ms;
  }

  void begin() {
    started_ = Clock::now();
    int cols = ScreenFrame::kCols;
    int rows = ScreenFrame::kRows;
    if (tty_->size(cols, rows)) renderer_.set_terminal_size(cols, rows);
    note_terminal_size(cols, rows);
    std::string start;
    if (cols < ScreenFrame::kCols || rows < ScreenFrame::kRows) {
      // Terminals that let programs size their window (xterm's window
      // operations) grow to fit; the others ignore this, and the change, if
      // any, comes as a SIGWINCH.
      start += "\x1b[8;" + std::to_string(std::max(rows, ScreenFrame::kRows)) + ";" +
               std::to_string(std::max(cols, ScreenFrame::kCols)) + "t";
    }
    // Ask which keyboard protocol, synchronized output and pictures the
    // terminal has; the answers arrive among the keys and are handled as they
    // come. DA1 comes last, and every terminal answers it.
    start += start_up_questions();
    // Bracketed paste: a paste arrives marked, as text, never as keys.
    start += "\x1b[?2004h";
    // Scroll what the shell showed up into the history, so the picture gets a
    // clean screen and the history stays; no alternate screen, so the last
    // picture stays in view after the end.
    start += "\x1b[999;1H";
    start.append(static_cast<size_t>(rows), '\n');
    start += "\x1b[H\x1b[?7l";
    ask(start);
    update_restore();
  }

  void resume() {
    // Back from a stop: the shell had the terminal and set it as it likes. A
    // terminal that refuses raw mode now is asked again at the next look.
    raw_wanted_ = !tty_->enter_raw();
    std::string again = "\x1b[?7l\x1b[?2004h";
    if (kitty_) again += "\x1b[>31u";
    if (fallback_modes_) again += fallback_modes();
    tty_->write_all(again);
    renderer_.invalidate();
    graphics_.invalidate();
    redraw_ = true;
  }

  void check_signals() {
    if (raw_wanted_) raw_wanted_ = !tty_->enter_raw();
    if (tty_->take_resumed()) resume();
    if (tty_->take_resized()) {
      int cols = 0;
      int rows = 0;
      if (tty_->size(cols, rows)) {
        renderer_.set_terminal_size(cols, rows);
        renderer_.invalidate();
        note_terminal_size(cols, rows);
        graphics_.invalidate();
        // A new size may come with a new font: its cells are asked for again.
        ask(resize_questions());
        redraw_ = true;
      }
    }
  }

  void read_input(const Machine& m, int timeout_ms) {
    std::string bytes = tty_->read_available(timeout_ms);
    // The events go into the last call's vector, which keeps its room.
    std::vector<TermEvent> events = std::move(spare_events_);
    events.clear();
    if (input_.host_keys().empty() && !m.keyboard().has_pending()) {
      uint8_t shift_state = m.bda8(bda::kShiftState);
      mapper_.set_pc_locks((shift_state & shift::kCapsLock) != 0, (shift_state & shift::kNumLock) != 0);
    }
    auto now = Clock::now();
    if (!bytes.empty()) {
      last_byte_ = now;
      decoder_.feed(bytes, events);
    } else if (decoder_.has_pending() && now - last_byte_ >= kEscapeTimeout) {
      decoder_.flush(events);
    } else if (decoder_.in_paste() && now - last_byte_ >= kUnendedPasteQuiet) {
      decoder_.end_unended_paste(events);
    }
    for (const TermEvent& e : events) handle(e);
    spare_events_ = std::move(events);
  }

  void handle(const TermEvent& e) {
    switch (e.kind) {
      case TermEvent::Kind::kitty_flags:
        if (!kitty_) {
          kitty_ = true;
          reports_releases_ = true;
          decoder_.set_kitty_events(true);
          tty_->write_all("\x1b[>31u");
          update_restore();
        }
        return;
      case TermEvent::Kind::device_attributes:
        answer_came();
        take_capability(e);
        if (!kitty_ && !fallback_modes_) {
          // No kitty protocol: real key-ups where win32-input-mode exists,
          // else modifyOtherKeys for the Ctrl and Alt combinations.
          fallback_modes_ = true;
          tty_->write_all(fallback_modes());
          update_restore();
        }
        return;
      case TermEvent::Kind::mode_report:
        if (e.value == 2026 && (e.row == 1 || e.row == 2)) {
          renderer_.set_synchronized(true);
          graphics_.set_synchronized(true);
        }
        return;
      case TermEvent::Kind::terminal_version:
        // tmux passes on a terminal's Alt as it comes, and xterm's default
        // sets the eighth bit for it; in tmux that arrives as a Latin-1
        // character, which is taken as Alt with its key.
        decoder_.set_eight_bit_meta(names_itself(e, "tmux "));
        // xterm's keypad sends the same - and + as the main keys, Alt or not,
        // unless it is in application mode (its Num Lock still types digits).
        keypad_application_ = names_itself(e, "XTerm(");
        take_capability(e);
        return;
      case TermEvent::Kind::graphics_reply:
      case TermEvent::Kind::window_report: take_capability(e); return;
      case TermEvent::Kind::cursor_report: return;
      case TermEvent::Kind::paste_refused: tty_->write_all("\a"); return;
      case TermEvent::Kind::key:
        if (e.reports_release && !reports_releases_) {
          // win32-input-mode is on: its keys come with their releases, the
          // modifiers alone among them.
          reports_releases_ = true;
          if (modifier_note_) tty_->write_all("\x1b[23;0t");
          modifier_note_ = false;
          update_restore();
        }
        [[fallthrough]];
      case TermEvent::Kind::text: {
        key_bytes_.clear();
        mapper_.map(e, key_bytes_);
        input_.host_keys().push_bytes(key_bytes_);
        if (KeyMapper::is_break(e)) {
          if (!break_waiting()) break_since_ = Clock::now();
          break_step_ = input_.host_keys().pushed();
        }
        return;
      }
    }
  }

  // What the terminal says of its pictures; the view follows at once.
  void take_capability(const TermEvent& e) {
    if (take_reply(capabilities_, e)) update_graphics_terminal();
  }

  void note_terminal_size(int cols, int rows) {
    term_cols_ = cols;
    term_rows_ = rows;
    int width = 0;
    int height = 0;
    capabilities_.window_pixels = tty_->pixel_size(width, height) ? CellSize{width, height} : CellSize{};
    update_graphics_terminal();
  }

  void update_graphics_terminal() {
    // Until a graphics mode is first shown the pictures' module has not been
    // looked for (a text program never needs it), and counts as there.
    TerminalGraphics how =
        pictures_module_.value_or(true)
            ? choose_terminal_graphics(capabilities_, graphics_setting_, term_cols_, term_rows_)
            : TerminalGraphics::braille;
    graphics_.set_terminal(term_cols_, term_rows_, cell_size(capabilities_, term_cols_, term_rows_), how);
  }

  // The graphics modes show as pictures, unless the text renderer's Braille
  // dots are asked for, or the pictures' module is not there.
  bool shows_picture(const Machine& m) {
    if (!m.graphics_mode()) return false;
    if (!pictures_module_) {
      pictures_module_ = ChafaPictures::available();
      update_graphics_terminal();
    }
    return graphics_.how() != TerminalGraphics::braille;
  }

  // The picture on the terminal is not yet the one in video memory (it waits
  // for the terminal's answers or for its interval).
  bool picture_due(const Machine& m) const {
    return !picture_shown_ || !graphics_.drawn() || m.memory().video_generation() != picture_generation_;
  }

  void present_picture(const Machine& m, std::string& out) {
    if (!picture_shown_) {
      picture_shown_ = true;
      graphics_.invalidate();
      renderer_.invalidate();
    }
    if (!capabilities_.answered && Clock::now() - started_ < kAnswerWait) return;
    // Drawn again only when the program wrote video memory, or the view was lost.
    uint64_t generation = m.memory().video_generation();
    if (graphics_.drawn() && generation == picture_generation_) return;
    auto now = Clock::now();
    if (graphics_.drawn() && now - last_picture_ < kPictureInterval) return;
    std::optional<GraphicsPixels> pixels = read_graphics_pixels(m);
    if (!pixels) return;
    graphics_.render(*pixels, out);
    picture_generation_ = generation;
    last_picture_ = now;
  }

  // Back to text: the text view clears the screen and draws all of it.
  void leave_picture(std::string& out) {
    graphics_.leave(out);
    picture_shown_ = false;
    renderer_.invalidate();
  }

  bool break_waiting() { return input_.host_keys().handed_over() < break_step_; }

  void hand_over_waiting_break(Machine& m) {
    if (!break_waiting() || Clock::now() - break_since_ < kBreakWait) return;
    KeyQueue& keys = input_.host_keys();
    while (keys.handed_over() < break_step_ && keys.hand_over(m.keyboard())) {
    }
  }

  // A program that puts its own handler on the keyboard interrupt reads the
  // keyboard's bytes itself, and may be waiting for Shift, Ctrl or Alt pressed
  // alone, which a terminal without the kitty protocol or win32-input-mode
  // never sends. The person is told in the terminal's title while the program
  // runs (pushed and popped, so the title comes back) and in a line below the
  // picture at the end, never on the PC's own screen.
  void note_unseen_modifiers(const Machine& m) {
    if (modifier_note_ || !fallback_modes_ || reports_releases_) return;
    if (m.vectors().get(vec::kKeyboard).seg == InterruptVectors::kBiosSegment) return;
    modifier_note_ = true;
    tty_->write_all(std::string("\x1b[22;0t\x1b]2;") + kModifierTitle + "\x1b\\");
    update_restore();
  }

  // The key modes asked of a terminal without the kitty protocol:
  // win32-input-mode, modifyOtherKeys, and xterm's application keypad.
  std::string fallback_modes() const {
    return std::string("\x1b[?9001h\x1b[>4;2m") + (keypad_application_ ? "\x1b=" : "");
  }

  static bool names_itself(const TermEvent& version, std::string_view name) {
    return version.text.compare(0, name.size(), name) == 0;
  }

  // Sends questions that end with DA1: their answers are due until its reply.
  void ask(const std::string& questions) {
    tty_->write_all(questions);
    ++answers_due_;
    tty_->expect_answers(true);
  }

  void answer_came() {
    if (answers_due_ > 0 && --answers_due_ == 0) tty_->expect_answers(false);
  }

  // Answers still on their way at the end are read before the terminal is
  // given back, so that none reaches the shell, and no longer than until the
  // last of them (the DA1 reply: terminals answer in order) or
  // Tty::kLateAnswerMs; a terminal that has answered everything costs no wait.
  void await_last_answers() {
    auto until = Clock::now() + std::chrono::milliseconds(Tty::kLateAnswerMs);
    while (answers_due_ > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      std::string bytes;
      if (left <= 0 || !tty_->read_answers(static_cast<int>(left), bytes)) break;
      std::vector<TermEvent> events;
      decoder_.feed(bytes, events);
      for (const TermEvent& e : events)
        if (e.kind == TermEvent::Kind::device_attributes) answer_came();
    }
    tty_->expect_answers(false);
  }

  void update_restore() {
    // Made anew after every frame, in a string kept for it.
    std::string& restore = restore_scratch_;
    restore.clear();
    if (kitty_) restore += "\x1b[<u";
    if (fallback_modes_) restore += "\x1b[?9001l\x1b[>4m";
    if (fallback_modes_ && keypad_application_) restore += "\x1b>";
    restore += "\x1b[?2004l\x1b[?2026l\x1b[?7h";
    restore += graphics_.removal_sequence();
    restore += picture_shown_ ? graphics_.exit_sequence() : renderer_.exit_sequence();
    restore += "\x1b[0 q\x1b[?25h";
    if (modifier_note_) restore += std::string("\x1b[23;0t") + kModifierLine + "\r\n";
    if (restore != restore_) {
      restore_.swap(restore);
      tty_->set_restore(restore_);
    }
  }

  std::unique_ptr<Tty> tty_;
  TerminalRenderer renderer_;
  ScreenFrame frame_;  // the last frame captured, kept for the next capture
  std::string restore_scratch_;
  GraphicsView graphics_;
  TerminalGraphics graphics_setting_;
  TerminalCapabilities capabilities_;
  std::optional<bool> pictures_module_;  // whether the pictures' module is there, once looked for
  bool picture_shown_ = false;           // a graphics mode is on the screen as a picture
  uint64_t picture_generation_ = 0;      // video memory's write count when it was drawn
  int term_cols_ = ScreenFrame::kCols;
  int term_rows_ = ScreenFrame::kRows;
  Clock::time_point started_{};
  Clock::time_point last_picture_{};  // when the last picture went out
  KeyDecoder decoder_;
  KeyMapper mapper_;
  // The key script, then the keys typed here, each handed to the keyboard
  // when the program looks for input, so no burst or paste overflows the BIOS.
  KeyInput input_;
  // The last step of the latest Ctrl-Break typed (KeyQueue::pushed), and since when it waits.
  uint64_t break_step_ = 0;
  Clock::time_point break_since_{};
  std::string restore_;
  bool kitty_ = false;
  bool fallback_modes_ = false;
  bool keypad_application_ = false;  // DECKPAM asked of xterm with the fallback modes
  bool reports_releases_ = false;    // the kitty protocol, or win32-input-mode's keys have come
  bool modifier_note_ = false;       // the title says that lone modifiers are not reported
  bool raw_wanted_ = false;
  KeyTestWatch key_tests_;
  // The last frame sent: what the display was then, and when.
  ScreenStamp shown_stamp_;
  uint32_t rendered_address_ = 0;        // text_frame_address of the last frame rendered
  uint64_t rendered_generation_ = 0;     // display memory's count when it was captured
  std::vector<TermEvent> spare_events_;  // read_input's, kept for their room
  std::vector<uint8_t> key_bytes_;       // a key's scan codes, on their way to the keyboard
  uint64_t shown_us_ = 0;
  bool shown_once_ = false;
  bool redraw_ = false;  // the terminal lost its picture (a resize, a stop)
  bool just_waited_ = false;
  int answers_due_ = 0;  // batches of questions whose DA1 reply has not come
  Clock::time_point last_byte_{};
  Clock::time_point last_bell_{};
};

}  // namespace

std::unique_ptr<FrontEnd> make_terminal_frontend(KeyScript script, std::string& error,
                                                 TerminalGraphics graphics) {
  std::unique_ptr<Tty> tty = Tty::open(error);
  if (!tty) return nullptr;
  // A terminal that has no cursor addressing or colours would print the escape
  // sequences as text: nothing is sent to it.
  const char* term = std::getenv("TERM");
  std::string_view term_name = term ? term : "";
  if (term_name.empty() || term_name == "dumb") {
    error = std::string("this terminal (") + (term_name.empty() ? "TERM is not set" : "TERM=dumb") +
            ") cannot show the PC screen; PC_FRONTEND=headless runs without one, keys from PC_KEYS and the "
            "screen into PC_SCREEN_OUT";
    return nullptr;
  }
  return std::make_unique<TerminalFrontEnd>(std::move(tty), std::move(script), graphics);
}

}  // namespace pc
