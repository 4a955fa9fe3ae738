/*
 * Splits each host word again at spaces and tabs, keeping the order.
 */
#include "platform/dos/dos_command_line.h"

namespace pc {

std::vector<std::string> dos_arguments(const std::vector<std::string>& host_words) {
  std::vector<std::string> args;
  for (const std::string& word : host_words) {
    size_t i = 0;
    for (;;) {
      // A word without further text ends here; "a b" gives "a", then "b".
      size_t start = word.find_first_not_of(" \t", i);
      if (start == std::string::npos) break;
      size_t end = word.find_first_of(" \t", start);
      args.push_back(word.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      i = end;
    }
  }
  return args;
}

}  // namespace pc
