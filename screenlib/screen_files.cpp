#include "platform/pc.h"
#include "screenlib/host_files.h"
#include "screenlib/screenlib.h"

namespace screenlib {
namespace {

std::string_view file_name(std::string_view name) { return name.substr(0, 80); }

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
  std::string_view bytes(reinterpret_cast<const char*>(ScreenBuf.data()), ScreenBuf.size());
  if (uint16_t err = host::write_replacing(file_name(name), bytes); err != 0) runtime_.set_io_error(err);
}

void ScreenLib::LOAD_SCN(std::string_view name) {
  // A file that cannot be opened leaves both the buffer and the screen as they
  // were: the caller finds the failure pending and the work screen intact.
  std::array<uint8_t, kScreenBytes> incoming{};
  size_t got = 0;
  uint16_t err = host::read_bytes(file_name(name), incoming.data(), incoming.size(), got);
  if (err != 0 && got == 0) {
    runtime_.set_io_error(err);
    return;
  }
  // A short file fills only the start of the buffer; the rest keeps what the
  // buffer held, and the whole buffer goes to the screen.
  std::copy(incoming.begin(), incoming.begin() + static_cast<std::ptrdiff_t>(got), ScreenBuf.begin());
  if (err == 0 && got < kScreenBytes) err = pc::rterr::kDiskRead;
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

void ScreenLib::SAVETXT(std::string_view name) {
  std::string text;
  uint32_t screen = ScreenOrigin.linear();
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col)
      line += static_cast<char>(machine_.memory().read8(screen + static_cast<uint32_t>(row * 160 + col * 2)));
    size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    text += line;
    text += "\r\n";
  }
  // Every step of the text file is guarded: a failure is a run-time error.
  if (uint16_t err = host::write_replacing(file_name(name), text); err != 0) runtime_.run_error(err);
}

void ScreenLib::ShowTxt(std::string_view name, uint16_t attr) {
  if (!FileExist(name)) {
    ReportError("File not found in call to ShowTxt procedure");
    return;
  }
  std::string content;
  if (uint16_t err = host::read_all(file_name(name), content); err != 0) runtime_.run_error(err);
  Scroll(6, 1, 1, 80, 25, 0, attr);
  size_t at = 0;
  for (uint16_t row = 1; row <= 25 && at < content.size(); ++row) {
    size_t end = content.find_first_of("\r\n", at);
    if (end == std::string::npos) end = content.size();
    Wrttxt(1, row, attr, std::string_view(content).substr(at, std::min<size_t>(end - at, 80)));
    at = end;
    if (at < content.size() && content[at] == '\r') ++at;
    if (at < content.size() && content[at] == '\n') ++at;
  }
}

bool ScreenLib::FileExist(std::string_view name) {
  // The test itself leaves no error behind: nothing here touches the pending status.
  return host::can_read(file_name(name));
}

}  // namespace screenlib
