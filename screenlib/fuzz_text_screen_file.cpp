// The text screen file load (ShowTxt, which the designer's Alt-L uses) fed any
// file (the fuzz preset builds it).
//
// Beyond crashes and sanitizer reports it checks the screen against the
// format: lines end at CR LF, a lone CR or a lone LF, Ctrl-Z ends the file, a
// line shows its first 80 characters, the first 25 lines fill rows 1 to 25,
// and every other cell is a blank, all in the attribute asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/frontend/key_word_frontend.h"
#include "platform/fuzz_scratch_dir.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"
#include "screenlib/library_layers.h"
#include "screenlib/screenlib.h"

namespace {

// A scratch working directory for the whole run, and one machine and the
// layers on it, the memory put back to its state after start-up before each
// input (a machine booted afresh costs far more than the load, and every
// console made anew would leave a handler behind).
struct ScratchDir {
  pc::FuzzScratchDir dir{"fuzz_text_screen_file"};
};
// The scratch directory comes first: the DOS takes its current directory at
// the start.
struct World : ScratchDir, screenlib::LibraryLayers {
  pc::Memory booted{machine.memory()};
};

// The rows the file should give, by the format's rules.
std::vector<std::string> expected_rows(const std::string& file) {
  const std::string text = file.substr(0, file.find('\x1A'));
  std::vector<std::string> rows;
  size_t i = 0;
  while (i < text.size() && rows.size() < 25) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(i, std::min<size_t>(end - i, 80)));
    if (end < text.size()) end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    i = end;
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  pc::Machine& machine = world.machine;
  machine.memory() = world.booted;

  FuzzedDataProvider in(data, size);
  const auto attr = in.ConsumeIntegral<uint8_t>();
  const std::string file = in.ConsumeRemainingBytesAsString();
  std::ofstream("F.ASC", std::ios::binary | std::ios::trunc)
      .write(file.data(), static_cast<std::streamsize>(file.size()));

  pc::Dos& dos = world.dos;
  screenlib::ScreenLib& lib = world.lib;
  world.runtime.clear_io_error();
  pc::KeyWordFrontEnd keys({});
  machine.set_frontend(&keys);
  try {
    lib.ShowTxt("F.ASC", attr);
  } catch (const pc::ScriptEnd&) {
    __builtin_trap();  // the load waited for a key: it reported a failure
  } catch (const pc::ProgramEnd&) {
    __builtin_trap();  // a guarded operation failed on a file that is there
  }
  machine.set_frontend(nullptr);

  const std::vector<std::string> rows = expected_rows(file);
  const uint8_t* screen = machine.memory().data() + (uint32_t{machine.text_segment()} << 4);
  for (size_t row = 0; row < 25; ++row) {
    const std::string line = row < rows.size() ? rows[row] : std::string();
    for (size_t col = 0; col < 80; ++col) {
      const uint8_t ch = col < line.size() ? static_cast<uint8_t>(line[col]) : ' ';
      if (screen[row * 160 + col * 2] != ch || screen[row * 160 + col * 2 + 1] != attr) __builtin_trap();
    }
  }
  if (dos.open_files() != 0) __builtin_trap();
  return 0;
}
