// The designer's binary screen file load (Alt-F2) fed any file: any length,
// any bytes (the fuzz preset builds it).
//
// Beyond crashes and sanitizer reports it checks the promise of the load: a
// file of exactly 4000 bytes becomes rows 2 to 25 of the work screen, and any
// other file is reported and leaves the work screen as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "designer/designer_state.h"
#include "designer/file_commands.h"
#include "generator/commands.h"
#include "platform/frontend/key_word_frontend.h"
#include "platform/fuzz_pc.h"
#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace {

constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kEsc = 0x011B;

void write_file(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The screen's field file is there and good, so that every load reads it
// rather than writing a new one.
struct World : pc::FuzzPc {
  World() : FuzzPc("fuzz_screen_file") {
    write_file("F.Fld", std::vector<uint8_t>(generator::kFieldFileBytes, 0));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  pc::Pc& pc = world.fresh();

  FuzzedDataProvider in(data, size);
  // Most files the load meets are 4000 bytes or nearly; any length can still
  // be spelled.
  const size_t length = in.PickValueInArray<size_t>({4000, 4000, 3999, 4001, 0, SIZE_MAX});
  std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
  if (length != SIZE_MAX) file.resize(length, 0);
  write_file("F.Scn", file);

  screenlib::ScreenLib lib(pc);
  auto state = std::make_unique<designer::DesignerState>();
  designer::Designer d{pc, lib, *state};
  // "F", Enter at the prompt; Esc for every report that waits for it.
  pc::KeyWordFrontEnd keys({'F', kEnter, kEsc, kEsc, kEsc, kEsc});
  pc.machine.set_frontend(&keys);
  const uint8_t* screen = pc.machine.memory().data() + (uint32_t{pc.machine.text_segment()} << 4);
  const std::vector<uint8_t> before(screen, screen + screenlib::kScreenBytes);
  try {
    designer::load_screen_command(d);
  } catch (const pc::ScriptEnd&) {
    __builtin_trap();  // the load asked for more keys than it has any use for
  }
  pc.machine.set_frontend(nullptr);

  const std::vector<uint8_t>& rows_from = file.size() == screenlib::kScreenBytes ? file : before;
  if (!std::equal(rows_from.begin() + 160, rows_from.end(), screen + 160)) __builtin_trap();
  if (state->design.field_file_flag != (file.size() == screenlib::kScreenBytes)) __builtin_trap();
  if (pc.dos.open_files() != 0) __builtin_trap();
  return 0;
}
