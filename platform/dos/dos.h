#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_config.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_paths.h"
#include "platform/machine/machine.h"
#include "platform/runtime/runtime.h"

namespace pc {

// The clock as DOS gives it.
struct DosDate {
  uint16_t year = 0, month = 0, day = 0, day_of_week = 0;  // 0 Sunday
};
struct DosTime {
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// DOS as the programs use it: the command line, standard input and output that
// follow redirection, files, the printer, directory search, drives and the clock.
//
// File operations follow the run-time's rules for guarded and unguarded I/O (see
// DosFile): a failure is recorded with the run-time's set_io_error, and a guarded
// file's operation then calls check_io, which ends the program with the run-time
// error.
class Dos {
 public:
  Dos(Machine& machine, Runtime& runtime, const DosConfig& settings, std::vector<std::string> args,
      bool has_display);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The command line's arguments, split at blanks (ParamStr 1..ParamCount): `args`
  // are the host's words, which dos_arguments splits as DOS would.
  const std::vector<std::string>& args() const { return args_; }

  // --- standard input and output

  // Standard output (handle 1): to the PC screen through the BIOS teletype when it
  // is not redirected and the program has the display, else to the host's
  // standard output, converted from code page 437 to UTF-8 unless raw bytes are
  // asked for. Bytes for the host are buffered and leave when the buffer is full,
  // at flush_stdout and at the end of the run.
  void write_stdout(std::string_view bytes);
  void flush_stdout();
  bool stdout_redirected() const { return stdout_redirected_; }
  // The size of the host output buffer (4096 unless a program sets its own).
  void set_stdout_buffer_size(size_t bytes);
  // Opens standard output again: what is buffered leaves, and redirection is
  // looked at afresh, so what follows goes wherever handle 1 now leads.
  void reopen_stdout();

  // Standard input counts as redirected when handle 0 is a regular file or a
  // pipe; otherwise lines come from the keyboard through `line_input`, which the
  // platform connects to the console's line input.
  bool stdin_redirected() const { return stdin_redirected_; }
  void set_line_input(std::function<std::string(size_t max_chars)> line_input) {
    line_input_ = std::move(line_input);
  }

  // --- files. An empty name (or "CON") is standard input for reset and standard
  // output for rewrite and append; "LPT1" or "PRN" is the printer, "NUL" the null
  // device. Other names are DOS paths on the host (see DriveMap).
  void assign(DosFile& f, std::string_view name);
  void reset(TextFile& f);
  void rewrite(TextFile& f);
  void append(TextFile& f);
  // Reads one line and takes its line end; a line longer than `max_chars` gives
  // its first `max_chars` characters and the rest is skipped. At the end of the
  // file the line is empty.
  std::string read_line(TextFile& f, size_t max_chars = 255);
  // One character: a line end reads as its CR and then its LF, the end of the
  // file as Ctrl-Z (26). peek_char shows the next one without taking it, -1 at
  // the end of the file.
  char read_char(TextFile& f);
  int peek_char(TextFile& f);
  void write(TextFile& f, std::string_view text);
  void write_line(TextFile& f, std::string_view text = {});
  bool eof(TextFile& f);
  bool eoln(TextFile& f);

  // Block files open for reading and writing (a read-only file for reading only).
  void reset(BlockFile& f, uint16_t record_size = 128);
  void rewrite(BlockFile& f, uint16_t record_size = 128);
  // Moves up to `count` whole records and returns how many moved. Without
  // `moved`, moving fewer than `count` is a failure (100 reading, 101 writing).
  size_t block_read(BlockFile& f, void* buffer, size_t count, size_t* moved = nullptr);
  size_t block_write(BlockFile& f, const void* buffer, size_t count, size_t* moved = nullptr);
  void seek(BlockFile& f, uint32_t record);
  int32_t file_size(BlockFile& f);  // in records
  int32_t file_pos(BlockFile& f);
  bool eof(BlockFile& f);

  // Closes the file. Unlike the other operations it is not skipped while a
  // failure is pending: the handle is given back and the status stays.
  void close(DosFile& f);
  // Erases or renames a closed, assigned file. DOS renames refuse an existing
  // target (access denied); replace puts the file in the target's place in one
  // step, so that a save that fails halfway never destroys the old file.
  void erase(DosFile& f);
  void rename(DosFile& f, std::string_view new_name);
  void replace(DosFile& f, std::string_view target_name);

  // Saves `bytes` as the whole of the closed, assigned file in one step, the way
  // every save of the programs is made: at every moment the file on the disk is
  // the old one or the new one, whole, and a save that fails leaves the old one
  // as it was and nothing beside it (see replace_file in platform/files for the
  // scratch file, links, devices and FIFOs). The failure follows the file's
  // guard like any operation: 3 for a missing folder, 4, 5 for a read-only file,
  // a directory, a link someone else made or a folder that takes no file, 101
  // for a full disk or the file-size limit, 160 for a FIFO nobody reads.
  // A device name writes to the device: "CON" to standard output, "NUL" nowhere,
  // "LPT1" and "PRN" one printout.
  void save(DosFile& f, std::string_view bytes);
  // A program's save: `bytes` as the whole of the file `name` (save), unguarded.
  // Returns 0 or the DOS error, and leaves no failure pending (one left by an
  // earlier operation is dropped first). The programs' file operations all follow
  // this rule: they return the DOS error, and the caller says it where it
  // happened, in the words of dos_errors.h.
  [[nodiscard]] uint16_t save_file(std::string_view name, std::string_view bytes);

  // The existence test: opens the file for reading unguarded, closes it, and reads
  // and clears the status. A pending failure of the caller is cleared with it.
  bool file_exists(std::string_view name);

  // The printer LPT1, a text file opened for writing at its first use: LPT1.PRN in
  // the working directory, or the file or "|command" that the printer setting names.
  // Printouts are appended. Closing a file on the printer ends the printout: the
  // file is closed, or the command ends, and a command that fails is error 160.
  TextFile& printer();

  // --- directory search: 0 when an entry was found, else the DOS error (2, 3, 18).
  [[nodiscard]] int find_first(std::string_view pattern, uint8_t attr_mask, SearchRec& rec);
  [[nodiscard]] int find_next(SearchRec& rec);

  // --- drives and the clock
  const DriveMap& drives() const { return drives_; }
  // "C:\PATH" of drive 0 (current), 1 (A), ...; an unreadable drive gives "B:\".
  std::string current_dir(int drive) const { return drives_.current_dir(drive); }
  // Size and free bytes of the current drive. DOS counts them in 32 bits: a
  // larger disk shows as 2 GiB - 1 with its free space scaled in proportion.
  // -1 when the drive cannot be read.
  [[nodiscard]] int32_t disk_size() const;
  [[nodiscard]] int32_t disk_free() const;
  DosDate get_date() const;
  DosTime get_time() const;

  // How many files the program has open (the standard handles not counted).
  int open_files() const { return open_files_; }
  static constexpr int kMaxOpenFiles = 15;

 private:
  friend struct DosFile;
  [[nodiscard]] bool io_begin(const DosFile& f);
  void io_fail(const DosFile& f, uint16_t code);
  void io_end(const DosFile& f);
  [[nodiscard]] bool open_disk(DosFile& f, FileMode mode, bool create, bool truncate);
  void release(DosFile& f);
  [[nodiscard]] bool fill_text(TextFile& f);
  int peek_text(TextFile& f);
  // A failure is left pending in the run-time's I/O status.
  void write_bytes(DosFile& f, std::string_view bytes);
  [[nodiscard]] bool open_printer();
  [[nodiscard]] bool start_printer_command(const std::string& command);
  // 0, or the error that stopped the bytes (101 a write error, 160 a printout
  // the person broke off).
  [[nodiscard]] uint16_t write_printer(std::string_view bytes);
  // How the end of a printout waits for its command: serving the keyboard, so
  // that a person may break off a command that does not end (Ctrl-Break) and a
  // key script goes on; or quietly, for a while, where no key can be read (a
  // file closed by its destructor, the end of the run).
  enum class PrinterEnd { serving_keys, quietly };
  uint16_t close_printer(PrinterEnd how = PrinterEnd::quietly);  // 0, or the error of the closing
  // Waits until `ready` says so, as `how` says; false when the printout was
  // broken off or, quietly, the wait was too long.
  [[nodiscard]] bool wait_for_printer(PrinterEnd how, const std::function<bool()>& ready);
  void stop_printer_command();

  Machine& machine_;
  Runtime& runtime_;
  const DosConfig& settings_;
  std::vector<std::string> args_;
  bool has_display_;
  bool stdout_redirected_ = false;
  bool stdin_redirected_ = false;
  std::string stdout_buffer_;
  size_t stdout_buffer_size_ = 4096;
  std::function<std::string(size_t)> line_input_;
  DriveMap drives_;
  int open_files_ = 0;
  TextFile printer_file_;
  int printer_fd_ = -1;
  int printer_pid_ = -1;  // the printer command's process (and process group), while it runs
  bool printer_broken_off_ = false;
  FarPtr printer_break_handler_{};  // catches Ctrl-Break while a printout waits for its command
};

}  // namespace pc
