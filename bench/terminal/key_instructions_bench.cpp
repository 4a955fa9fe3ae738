// Instructions a key costs a program in a terminal, counted by callgrind, which
// the machine's load does not sway: tessella's work screen (a blocking key
// read) and the stock example's getfield (a key-test loop), each on a
// pseudo-terminal of its own that answers the terminal's questions as xterm
// does. Each program is run twice, with few and with many keys (a letter and a
// Backspace in turn, each once the frame of the one before has come and 40 ms
// after it), and ended by its own key; the difference of the two counts over
// the difference of the keys is the cost of a key, its share of the waiting
// between keys included.
//
//   terminal_key_instructions_bench <bin dir> [few keys] [many keys] [folder]
//
// (default 20 and 120 keys; with a folder, callgrind's files are kept there,
// NAME.few and NAME.many, for callgrind_annotate.)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/terminal/pty_child.h"
#include "bench/terminal/stock_program.h"
#include "bench/terminal/typed_program.h"
#include "platform/testing/temp_dir.h"

namespace {

using std::chrono::milliseconds;

using Program = bench::TypedProgram;

// The instructions of one run with `keys` keys; 0 when it failed.
unsigned long long count(const Program& p, int keys, const std::string& out_file) {
  std::filesystem::remove(out_file);
  std::unique_ptr<bench::PtyChild> started =
      bench::start_typed(p, {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file},
                         milliseconds(60'000), milliseconds(1000));
  if (!started) return 0;
  bench::PtyChild& child = *started;
  for (int i = 0; i < keys; ++i) {
    child.type(i % 2 == 0 ? p.letter : std::string("\x7f"));
    std::chrono::steady_clock::time_point when;
    child.next_output(milliseconds(5000), when);
    child.drain(milliseconds(40));
  }
  child.type(p.end);
  if (!child.wait_for_end(milliseconds(60'000))) {
    std::fprintf(stderr, "%s: did not end\n", p.name.c_str());
    return 0;
  }
  started.reset();  // callgrind has written its file
  std::ifstream in(out_file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("summary: ", 0) == 0) return std::stoull(line.substr(9));
  std::fprintf(stderr, "%s: no count in %s\n", p.name.c_str(), out_file.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <bin dir> [few keys] [many keys]\n", argv[0]);
    return 2;
  }
  const std::string bin = std::filesystem::absolute(argv[1]).string();
  const int few = argc > 2 ? std::atoi(argv[2]) : 20;
  const int many = argc > 3 ? std::atoi(argv[3]) : 120;
  const std::string keep = argc > 4 ? std::filesystem::absolute(argv[4]).string() : std::string();
  if (!std::filesystem::exists("/usr/bin/valgrind")) {
    std::fprintf(stderr, "valgrind is not installed\n");
    return 1;
  }
  std::string error;
  bench::StockProgram stock(error);
  if (!error.empty()) {
    std::fprintf(stderr, "the stock example cannot be built: %s\n", error.c_str());
    return 1;
  }
  const std::vector<Program> programs = {
      {"tessella", {bin + "/tessella"}, stock.dir(), {}, "Press any key to start", "\x1b", "x", "\x1b[21;3~"},
      {"getfield", {stock.program()}, stock.dir(), stock.environment(), "Unit price", "", "1", "\x1b"},
  };
  pc::testing::TempDir scratch;
  const std::string folder = keep.empty() ? scratch.path() : keep;
  bool all = true;
  for (const Program& p : programs) {
    unsigned long long a = count(p, few, folder + "/" + p.name + ".few");
    unsigned long long b = count(p, many, folder + "/" + p.name + ".many");
    if (a == 0 || b == 0) {
      all = false;
      continue;
    }
    std::printf("%-10s %8.0f instructions a key (%llu with %d keys, %llu with %d)\n", p.name.c_str(),
                (static_cast<double>(b) - static_cast<double>(a)) / (many - few), a, few, b, many);
  }
  return all ? 0 : 1;
}
