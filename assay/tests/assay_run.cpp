/*
 * Runs assayfit inside a test on a headless PC that a key script drives. The constructor builds
 * the PC and attaches the scripted front end, run() carries the program to its exit status, and
 * the readers then take text, colours and bells from the machine's memory and speaker.
 */
#include "assay/tests/assay_run.h"

#include <stdexcept>

#include "assay/assay.h"
#include "assay/dos_lines.h"
#include "platform/machine/bios/bios_video.h"
#include "platform/testing/key_scripts.h"
#include "platform/testing/test_files.h"

namespace assay::testing {

AssayRun::AssayRun(const std::string& keys, const std::string& printer) {
  settings_.frontend = pc::FrontEndKind::headless;
  settings_.dos.printer = printer;
  pc_ = std::make_unique<pc::Pc>(settings_, pc::ProgramInfo{"assayfit"}, std::vector<std::string>{});
  frontend_ = std::make_unique<pc::HeadlessFrontEnd>(pc::testing::script_for_test(keys));
  pc_->machine.set_frontend(frontend_.get());
}

// Members are destroyed in reverse order, frontend_ before pc_, so the machine has to drop its
// plain pointer first or it would outlive what it points to.
AssayRun::~AssayRun() { pc_->machine.set_frontend(nullptr); }

int AssayRun::run() {
  KeyboardLines keyboard(pc_->console);
  KeyboardLines standard_input(pc_->console);
  Dialogue io(
      pc_->console, pc_->runtime, keyboard, standard_input,
      [this](std::string_view text) {
        out += text;
        for (char c : text) pc::bios_teletype(pc_->machine, static_cast<uint8_t>(c));
      },
      false);
  try {
    RunAssayFit(state, io, pc_->dos);
    // A plain return is turned into a ProgramEnd with status 0, so that each way the program ends
    // is caught below.
    pc_->runtime.halt(0);
  } catch (const pc::ProgramEnd& end) {
    return end.exit_code;
  } catch (const pc::ScriptEnd&) {
    return pc::run_status::kScriptUsedUp;
  }
}

std::string AssayRun::row(int y) const {
  std::string s;
  // A text row is 80 cells of two bytes, the character and then its attribute, so row 2 starts 160
  // bytes into the segment and characters lie at even offsets.
  uint32_t base = (uint32_t{pc_->machine.text_segment()} << 4) + static_cast<uint32_t>((y - 1) * 160);
  for (uint32_t x = 0; x < 80; ++x) s += static_cast<char>(pc_->machine.memory().read8(base + x * 2));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> AssayRun::rows(int from, int to) const {
  std::vector<std::string> r;
  for (int y = from; y <= to; ++y) r.push_back(row(y));
  return r;
}

std::vector<std::string> AssayRun::snap_rows(const std::string& name, int from, int to) const {
  std::vector<std::string> all = pc::testing::screen_text_rows(file(name));
  // Both bounds count from 1 and are included: 2 to 8 gives seven rows. The snapshot must have at
  // least `to` rows.
  return std::vector<std::string>(all.begin() + from - 1, all.begin() + to);
}

uint8_t AssayRun::attr(int x, int y) const {
  return pc_->machine.memory().read8((uint32_t{pc_->machine.text_segment()} << 4) +
                                     static_cast<uint32_t>((y - 1) * 160 + (x - 1) * 2 + 1));
}

int AssayRun::find(const std::string& text) const {
  for (int y = 1; y <= 25; ++y) {
    size_t at = row(y).find(text);
    // Text at the start of row 21 gives 2101; the smallest hit is 101, so 0 is free to mean
    // nowhere.
    if (at != std::string::npos) return y * 100 + static_cast<int>(at) + 1;
  }
  return 0;
}

size_t AssayRun::bells() const {
  size_t n = 0;
  for (const auto& tone : pc_->machine.speaker().tones()) n += tone.hz == 896 ? 1 : 0;
  return n;
}

void SetLinePoints(AssayState& s) {
  s.PointCount = 4;
  for (int i = 1; i <= 4; ++i) {
    s.X[i] = i;
    s.Y[i] = 2 * i + 1;
  }
}

}  // namespace assay::testing
