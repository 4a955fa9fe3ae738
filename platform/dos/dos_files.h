#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class Dos;

enum class FileMode : uint8_t { closed, input, output, inout };

// Where an open file's bytes go.
enum class FileDevice : uint8_t { disk, std_in, std_out, printer, nul };

// The device a DOS name stands for: "" and "CON" the standard handles (output;
// input for reading), "LPT1" and "PRN" the printer, "NUL" the null device, a
// trailing colon allowed; anything else a disk file.
FileDevice device_of(std::string_view name);

// What every file variable has: the assigned name, the open mode and the host
// descriptor. `guarded` chooses how failures are handled: a guarded operation
// turns a failure (or one already pending) into a run-time error; an unguarded
// one leaves it pending for the caller's io_result() and, while one is pending,
// does nothing at all.
//
// A file variable is owned by the program's state; destroying an open one closes
// its descriptor. It cannot be copied, as two copies would share a descriptor.
struct DosFile {
  DosFile() = default;
  explicit DosFile(bool guarded_ops) : guarded(guarded_ops) {}
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  virtual ~DosFile();

  std::string name;
  bool guarded = true;
  FileMode mode = FileMode::closed;
  FileDevice device = FileDevice::disk;
  int fd = -1;
  Dos* owner = nullptr;  // set while open: the Dos that counts its handle
};

// A text file: lines end in CR LF when written; a CR LF, a lone LF or a lone CR
// ends a line when read, and Ctrl-Z (26) ends the file.
struct TextFile : DosFile {
  using DosFile::DosFile;
  std::string in_buffer;  // bytes read ahead and not yet taken
  size_t in_pos = 0;
  bool at_end = false;  // the host reported the end of the file
};

// A block file of fixed-size records.
struct BlockFile : DosFile {
  using DosFile::DosFile;
  uint16_t record_size = 128;
};

}  // namespace pc
