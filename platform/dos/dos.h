#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "platform/settings.h"

namespace pc {

// DOS as the programs use it: the command line, standard input and output that
// follow redirection, files, the printer, directory search, drives and the clock.
class Dos {
 public:
  Dos(Machine& machine, Runtime& runtime, const Settings& settings, std::vector<std::string> args,
      bool has_display);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The command line's arguments, split at blanks (ParamStr 1..ParamCount).
  const std::vector<std::string>& args() const { return args_; }

  // Standard output (handle 1): to the PC screen through the BIOS teletype when it
  // is not redirected and the program has the display, else to the host's
  // standard output, converted from code page 437 to UTF-8 unless raw bytes are
  // asked for.
  void write_stdout(std::string_view bytes);
  void flush_stdout();
  bool stdout_redirected() const { return stdout_redirected_; }

 private:
  Machine& machine_;
  Runtime& runtime_;
  const Settings& settings_;
  std::vector<std::string> args_;
  bool has_display_;
  bool stdout_redirected_ = false;
  std::string stdout_buffer_;
};

}  // namespace pc
