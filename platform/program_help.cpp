/*
 * Answers --help and --version for the programs listed in suite_programs(). run_program calls
 * answer_help_or_version first, before any setting is read or a front-end started, so a bad PC_
 * variable cannot keep the help from showing. The text is built whole in a string from the
 * program's ProgramFacts and the setting summaries, then written in one go, so that a failed write
 * can be turned into the exit status.
 */
#include "platform/program_help.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace pc {

namespace {

// A setting without a summary gives an empty view, so its help line shows the name alone.
std::string_view summary_of(std::string_view setting) {
  for (const SettingSummary& s : setting_summaries())
    if (s.name == setting) return s.summary;
  return {};
}

// The words of a space-separated list.
template <typename Visit>
void for_each_word(std::string_view words, Visit visit) {
  while (!words.empty()) {
    size_t end = words.find(' ');
    std::string_view word = words.substr(0, end);
    if (!word.empty()) visit(word);
    // The last word has no space after it. Without this break, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would never end.
    if (end == std::string_view::npos) break;
    words.remove_prefix(end + 1);
  }
}

// `text` in lines of at most `width` characters, broken between words, each
// line after `indent`.
std::string wrapped(std::string_view text, size_t width, std::string_view indent = {}) {
  std::string out(indent);
  size_t line = indent.size();
  for_each_word(text, [&](std::string_view word) {
    if (line > indent.size() && line + 1 + word.size() > width) {
      out += '\n';
      out += indent;
      line = indent.size();
    } else if (line > indent.size()) {
      out += ' ';
      ++line;
    }
    out += word;
    line += word.size();
  });
  return out + '\n';
}

// "[pattern]" as the name of what it stands for.
std::string argument_names(std::string_view arguments) {
  std::string names;
  for (char c : arguments)
    if (c != '[' && c != ']') names += c;
  return names;
}

constexpr size_t kScreenWidth = 80;

}  // namespace

const ProgramFacts* find_suite_program(std::string_view name) {
  for (const ProgramFacts& program : suite_programs())
    if (program.name == name) return &program;
  return nullptr;
}

std::string help_text(const ProgramFacts& program) {
  std::string about(program.name);
  about.append(": ").append(program.about);
  std::string text = wrapped(about, kScreenWidth);
  text.append("(the tessella PC text-mode suite, version ").append(kSuiteVersion).append(")\n\n");
  text.append("Usage: ").append(program.name);
  if (!program.arguments.empty()) text.append(" ").append(program.arguments);
  text.append("\n       ").append(program.name).append(" --help | --version\n");
  if (!program.arguments.empty()) {
    std::string meaning = argument_names(program.arguments);
    meaning.append(": ").append(program.argument_meaning);
    text += wrapped(meaning, kScreenWidth, "  ");
  }

  // The longest name sets the column, so `width - s.size()` below cannot go under zero. If
  // PC_FRONTEND (11) is the longest, PC_KEYS (7) is followed by 11 - 7 + 2 = 6 spaces.
  size_t width = 0;
  for_each_word(program.settings, [&](std::string_view s) { width = std::max(width, s.size()); });
  text.append("\nSettings, from the environment (all of them in tessella-pc(7)):\n");
  for_each_word(program.settings, [&](std::string_view s) {
    text.append("  ").append(s).append(width - s.size() + 2, ' ').append(summary_of(s)).append("\n");
  });
  text.append("\nThe manual: man ")
      .append(program.name)
      .append("; the settings and key scripts: man tessella-pc\n");
  return text;
}

std::string version_text(const ProgramFacts& program) {
  std::string text(program.name);
  text.append(" ").append(kSuiteVersion).append(" (the tessella PC text-mode suite)\n");
  return text;
}

bool answer_help_or_version(int argc, char** argv, std::string_view name, int& status) {
  if (argc < 2) return false;
  std::string_view option = argv[1];
  if (option != "--help" && option != "--version") return false;
  const ProgramFacts* program = find_suite_program(name);
  if (program == nullptr) return false;
  std::string text = option == "--help" ? help_text(*program) : version_text(*program);
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Buffered output may fail only when flushed, so both results count. The flush stands first in
  // the condition so that it runs even after a short write.
  written = std::fflush(stdout) == 0 && written;
  status = 0;
  if (!written) {
    std::fprintf(stderr, "%s: %s: cannot write to the standard output: %s\n",
                 std::string(program->name).c_str(), argv[1], std::strerror(errno));
    status = 1;
  }
  return true;
}

}  // namespace pc
