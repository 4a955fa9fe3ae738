/*
 * Carries text and answers between the program and its user. Reads go through reader_, which pulls
 * its lines from Lines::next_line; that picks the keyboard or the standard input by the flag
 * discard_input sets, and write picks its output by a flag of its own. The number questions loop
 * until a value is accepted, so their callers never handle a refused one.
 */
#include "assay/dialogue.h"

namespace assay {

Dialogue::Dialogue(pc::Console& console, pc::Runtime& runtime, LineSource& keyboard,
                   LineSource& standard_input, std::function<void(std::string_view)> standard_output,
                   bool standard_input_redirected)
    : console_(console),
      runtime_(runtime),
      keyboard_(keyboard),
      standard_input_(standard_input),
      standard_output_(std::move(standard_output)),
      standard_input_redirected_(standard_input_redirected) {}

bool Dialogue::Lines::next_line(std::string& line) {
  if (!d_.from_standard_input_) return d_.keyboard_.next_line(line);
  if (d_.standard_input_.next_line(line)) return true;
  // A read that would wait for ever (or spin on empty reads) ends the run instead.
  d_.line();
  d_.line(kInputEndedLine);
  // No value is returned after this call, so it relies on halt ending the run.
  d_.runtime_.halt(kInputEnded);
}

void Dialogue::write(std::string_view text) {
  if (to_standard_output_)
    standard_output_(text);
  else
    console_.write(text);
}

void Dialogue::line(std::string_view text) {
  write(text);
  write("\r\n");
}

void Dialogue::discard_input() {
  reader_.discard_input();
  from_standard_input_ = true;
}

void Dialogue::press_any_key() {
  reverse_video();
  line(kPressAnyKey);
  normal_video();
  read_letter();
}

void Dialogue::wait_for_enter() {
  if (in_batch()) return;
  reader_.discard_input();
  press_any_key();
}

namespace {

const char* RetryLine(const RetryLines& retry, NumberError error) {
  return error == NumberError::out_of_range ? retry.out_of_range : retry.malformed;
}

}  // namespace

void Dialogue::ask_number(std::string_view prompt, double& target, const RetryLines& retry) {
  write(prompt);
  while (!read_real(target)) line(RetryLine(retry, reader_.last_error()));
  end_line();
}

int16_t Dialogue::strict_integer(const std::function<void()>& ask, int lo, int hi) {
  for (;;) {
    ask();
    int16_t value = 0;
    if (!read_integer(value)) {
      line(kBadWholeNumber);
    } else if (value < lo || value > hi) {
      // Both ends are accepted: with lo 1 and hi 50, an answer of 50 is returned, while 51 gets
      // this line and the question again.
      line("OUT OF RANGE!  TRY " + std::to_string(lo) + " TO " + std::to_string(hi) + " ");
    } else {
      return value;
    }
  }
}

double Dialogue::strict_real(const std::function<void()>& ask) {
  for (;;) {
    ask();
    double value = 0;
    // The number is returned only once accepted, so a point being edited keeps its old value
    // through any refusals.
    if (read_real(value)) return value;
    line(RetryLine(kNumberRetry, reader_.last_error()));
  }
}

}  // namespace assay
