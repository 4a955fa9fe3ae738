#include "platform/pc.h"
#include "screenlib/screenlib.h"

namespace screenlib {
namespace {

std::string file_name(std::string_view name) { return std::string(name.substr(0, 80)); }

}  // namespace

uint16_t ScreenLib::file_segment() const {
  return ((machine_.bda16(pc::bda::kEquipment) >> 4) & 3) == 3 ? 0xB000 : 0xB800;
}

void ScreenLib::SAVE_SCN(std::string_view name) {
  uint32_t screen = uint32_t{file_segment()} << 4;
  for (size_t i = 0; i < kScreenBytes; i += 2) {
    uint32_t at = screen + static_cast<uint32_t>(i);
    if (console_.check_snow()) console_.wait_retrace_disable_interrupts();
    ScreenBuf[i] = machine_.memory().read8(at);
    ScreenBuf[i + 1] = machine_.memory().read8(at + 1);
    if (console_.check_snow()) machine_.sti();
  }
  // The image replaces the old file in one step, so a failed save never
  // destroys what was there; the failure stays pending.
  pc::BlockFile f(false);
  dos_.assign(f, file_name(name));
  dos_.save(f, std::string_view(reinterpret_cast<const char*>(ScreenBuf.data()), kScreenBytes));
}

void ScreenLib::LOAD_SCN(std::string_view name) {
  pc::BlockFile f(false);
  dos_.assign(f, file_name(name));
  dos_.reset(f, 1);
  // A file that cannot be opened leaves the buffer and the screen as they were:
  // the failure stays pending and the work on the screen survives it.
  if (f.mode == pc::FileMode::closed) return;
  // A short file fills only the start of the buffer (the short read stays
  // pending); the rest keeps what the buffer held, and the whole buffer goes to
  // the screen.
  dos_.block_read(f, ScreenBuf.data(), kScreenBytes);
  uint16_t err = runtime_.io_result();
  dos_.close(f);
  runtime_.clear_io_error();
  if (err != 0) runtime_.set_io_error(err);
  uint32_t screen = uint32_t{file_segment()} << 4;
  for (size_t i = 0; i < kScreenBytes; i += 2) {
    uint32_t at = screen + static_cast<uint32_t>(i);
    if (console_.check_snow()) console_.wait_retrace_disable_interrupts();
    machine_.memory().write8(at, ScreenBuf[i]);
    machine_.memory().write8(at + 1, ScreenBuf[i + 1]);
    if (console_.check_snow()) machine_.sti();
  }
}

std::string ScreenLib::text_screen_bytes() const {
  std::string text;
  uint32_t screen = ScreenOrigin.linear();
  for (uint32_t row = 0; row < 25; ++row) {
    std::string line;
    for (uint32_t col = 0; col < 80; ++col)
      line += static_cast<char>(machine_.memory().read8(screen + row * 160 + col * 2));
    size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    text += line + "\r\n";
  }
  return text;
}

void ScreenLib::SAVETXT(std::string_view name) {
  // Guarded, as the generated programs expect: a failure is their run-time error.
  pc::TextFile f(true);
  dos_.assign(f, file_name(name));
  dos_.save(f, text_screen_bytes());
}

void ScreenLib::ShowTxt(std::string_view name, uint16_t attr) {
  if (!FileExist(name)) {
    ReportError("File not found in call to ShowTxt procedure");
    return;
  }
  pc::TextFile f(true);
  dos_.assign(f, file_name(name));
  dos_.reset(f);
  Scroll(6, 1, 1, 80, 25, 0, attr);
  for (uint16_t row = 1; row <= 25 && !dos_.eof(f); ++row) Wrttxt(1, row, attr, dos_.read_line(f, 80));
  dos_.close(f);
}

bool ScreenLib::FileExist(std::string_view name) {
  // A failure the caller has not read yet would make the test's own open do
  // nothing and answer false; it is set aside for the test and kept pending.
  uint16_t earlier = runtime_.io_result();
  bool exists = dos_.file_exists(file_name(name));
  if (earlier != 0) runtime_.set_io_error(earlier);
  return exists;
}

}  // namespace screenlib
