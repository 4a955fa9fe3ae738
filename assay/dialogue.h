#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "assay/input_reader.h"
#include "platform/console/console.h"
#include "platform/runtime/runtime.h"

namespace assay {

// The lines that send a refused number back to its question: one for a
// malformed token, one for a value beyond the real's range.
struct RetryLines {
  const char* malformed;
  const char* out_of_range;
};

// The program's teletype dialogue: text written at the cursor in the current
// colours, and answers read from the pending input by the token rules. Lines come
// from the keyboard until the first discard_input, and from the standard input
// after it; the screen output goes to the console until use_standard_output, and
// through the standard output after it. So a session typed once replays as a
// batch job with its answers in a file.
//
// A batch's lines are laid out by the questions the program asks, so a refusal
// (a file not loaded or saved, a printer that failed, a graph that cannot be
// drawn) takes no line from a redirected standard input beyond those of the step
// it stands for; at the keyboard it waits for Enter, so that the reason can be
// read before the menu clears the screen.
class Dialogue {
 public:
  // The exit status when the standard input ends while the program waits for a
  // line: the run stops there, with everything saved so far as it was.
  static constexpr int kInputEnded = 3;

  // `standard_input_redirected`: the standard input is a file or a pipe, not the
  // keyboard, so that the lines after the first discard_input are a batch's.
  Dialogue(pc::Console& console, pc::Runtime& runtime, LineSource& keyboard, LineSource& standard_input,
           std::function<void(std::string_view)> standard_output, bool standard_input_redirected);
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  // --- output
  void write(std::string_view text);
  void line(std::string_view text = {});  // the text and a line end
  void bell() { write("\a"); }
  void clear_screen() { console_.clr_scr(); }
  // Black on light grey (112), and bright white on black (15).
  void reverse_video() { console_.set_text_attr(0x70); }
  void normal_video() { console_.set_text_attr(0x0F); }
  // From now on the screen output goes through the standard output.
  void use_standard_output() { to_standard_output_ = true; }

  // --- input, by the rules of InputReader
  bool read_integer(int16_t& value) { return reader_.read_integer(value); }
  bool read_real(double& value) { return reader_.read_real(value); }
  char read_letter() { return reader_.read_letter(); }
  std::string read_text(size_t limit) { return reader_.read_text(limit); }
  void end_line() { reader_.end_line(); }
  // Drops the pending input; the next read waits for a new line, which comes from
  // the standard input from now on.
  void discard_input();
  // The continue banner, then a letter: with nothing pending it waits for a line.
  void press_any_key();
  // The wait after a refusal that stands where the program asks for nothing: at
  // the keyboard whatever is pending is dropped and the banner waits for one
  // line; in a batch nothing is read and nothing pending is dropped.
  void wait_for_enter();
  // The lines come from a redirected standard input now.
  bool in_batch() const { return from_standard_input_ && standard_input_redirected_; }

  // The prompt, then a tolerant read repeated until a number comes: each refused
  // token writes its line of `retry`, and the rest of its line is tried next.
  void ask_number(std::string_view prompt, double& target, const RetryLines& retry);
  // A strict read: `ask` writes the question, and a malformed number, or one
  // outside lo to hi, gets one line saying so and the question again.
  int16_t strict_integer(const std::function<void()>& ask, int lo = INT16_MIN, int hi = INT16_MAX);
  double strict_real(const std::function<void()>& ask);

  // For the graph, which draws on the machine itself and may end the run.
  pc::Console& console() { return console_; }
  pc::Runtime& runtime() { return runtime_; }

 private:
  // The reader's source: the keyboard or the standard input, whose end ends the run.
  class Lines : public LineSource {
   public:
    explicit Lines(Dialogue& d) : d_(d) {}
    bool next_line(std::string& line) override;

   private:
    Dialogue& d_;
  };

  pc::Console& console_;
  pc::Runtime& runtime_;
  LineSource& keyboard_;
  LineSource& standard_input_;
  std::function<void(std::string_view)> standard_output_;
  bool standard_input_redirected_;
  bool from_standard_input_ = false;
  bool to_standard_output_ = false;
  Lines lines_{*this};
  InputReader reader_{lines_};
};

// The words of the reads' refusals: the standard curve's and the strict reads'
// in capitals, the specimen readings' as their own prompts have them.
inline constexpr const char* kBadWholeNumber = "BAD INPUT!  TRY A WHOLE NUMBER ";
inline constexpr RetryLines kNumberRetry{"BAD INPUT!  TRY 0.NUMBER ",
                                         "OUT OF RANGE!  TRY -1.7E38 TO 1.7E38 "};
inline constexpr RetryLines kReadingRetry{"BAD INPUT!  try 0.number ",
                                          "OUT OF RANGE!  try -1.7E38 to 1.7E38 "};
inline constexpr const char* kPressAnyKey = "|------- press any key to continue ----------|";
inline constexpr const char* kInputEndedLine = "END OF INPUT: ASSAYFIT STOPS";

}  // namespace assay
