#pragma once
// The screen runtime library: direct cell output, video pages and scrolling, the
// keyboard layer with the lock indicators on row 25, the shared error report, the
// field editor getfield with its second-script rules, and the screen files.
//
// The public surface is kept to plain integers (uint16_t words, uint8_t bytes),
// byte strings passed by view, and BoundedString for `var s: string` parameters,
// so that a thin C interface can expose every routine unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/far_ptr.h"
#include "screenlib/key_codes.h"

namespace pc {
class Machine;
class Console;
class Dos;
class Runtime;
struct Pc;
}  // namespace pc

namespace screenlib {

// Type codes of getfield. The five integer kinds behave alike inside the editor;
// code 2 is the plain number field the designer uses.
inline constexpr uint8_t BYTES = 0;
inline constexpr uint8_t SHORTINTS = 1;
inline constexpr uint8_t INTEGERS = 2;
inline constexpr uint8_t WORDS = 3;
inline constexpr uint8_t LONGINTS = 4;
inline constexpr uint8_t REALS = 5;
inline constexpr uint8_t BOOLEANS = 6;
inline constexpr uint8_t STRINGS = 7;
inline constexpr uint8_t ENGLISH = 8;
// Code 9 has no name of its own and behaves like ENGLISH.
inline constexpr uint8_t DATE = 10;
inline constexpr uint8_t TIME = 11;

// The attribute of input fields and mode words: black on light grey.
inline constexpr uint16_t Reverse = 112;

// Size of one screen image and of one video page.
inline constexpr size_t kScreenBytes = 4000;
inline constexpr size_t kPageBytes = 4096;

// A string variable with a declared maximum length (1 to 255), as a `var s:
// string[max]` parameter is. `bytes` never holds more than `max` bytes after a
// library routine has stored into it. A Pascal ShortString maps onto it as its
// length byte plus bytes, with the declared maximum given beside it.
struct BoundedString {
  uint8_t max = 255;
  std::string bytes;

  // Stores `text` cut to the declared maximum.
  void assign(std::string_view text);
  // Fills from a ShortString: `short_string[0]` is the length, the bytes follow;
  // a length byte above `declared_max` is not trusted beyond it.
  static BoundedString from_short_string(const uint8_t* short_string, uint8_t declared_max);
  // Writes back as a ShortString into a buffer of declared_max + 1 bytes.
  void to_short_string(uint8_t* short_string) const;
};

// The library state and its routines. One object per program, made by the
// library start-up from the virtual PC; nothing of it is global.
class ScreenLib {
 public:
  // Library start-up: reads the video mode, sets ColorCard, VideoSeg, the screen
  // origin, PageCount, Confirm, Cancel and KeyMapOn.
  explicit ScreenLib(pc::Pc& pc);
  ScreenLib(pc::Machine& machine, pc::Console& console, pc::Dos& dos, pc::Runtime& runtime);
  ScreenLib(const ScreenLib&) = delete;
  ScreenLib& operator=(const ScreenLib&) = delete;

  // --- library state (public variables of the library)
  bool ColorCard = true;       // false in monochrome text mode 7
  uint16_t VideoSeg = 0xB800;  // B000h when ColorCard is false
  pc::FarPtr ScreenOrigin{};   // VideoSeg:0, base of every direct cell access
  uint16_t PageCount = 4;      // 4 on colour, 7 on monochrome
  uint16_t Confirm = key::kF10;
  uint16_t Cancel = key::kEsc;
  bool KeyMapOn = false;                          // second-script keyboard table in getfield
  bool InsertOn = false;                          // set by ShowStatus from the shift state
  uint16_t LastLockFlags = 65535;                 // shift state at the last indicator drawing
  uint16_t LastKey = 13;                          // key that ended the previous getfield
  std::array<uint8_t, kScreenBytes> ScreenBuf{};  // image passed by SAVE_SCN / LOAD_SCN

  // --- field editor
  // Edits the field at (x, y) and returns the key that ended the edit; the value
  // is stored back into `s` cut to s.max.
  //
  // A field that does not start on the screen returns 27 at once, touching
  // nothing; one that reaches past column 80 is cut at column 80; a value longer
  // than the field is edited as its first len characters; a picture without a
  // placeholder is shown and left at once with 13; marks of a field on row 1 or
  // row 25 stay in the value but are not drawn where the row does not exist.
  uint16_t getfield(uint16_t x, uint16_t y, uint16_t attr, uint16_t len, uint8_t type,
                    std::string_view picture, BoundedString& s);

  // --- direct cell output (never moves the console cursor)
  void Wrttxt(uint16_t x, uint16_t y, uint16_t attr, std::string_view s);
  void Wrtchr(uint16_t x, uint16_t y, uint16_t attr, uint16_t ch);
  void Wrtatr(uint16_t x, uint16_t y, uint16_t attr, uint16_t n);

  // --- pages, whole screens, scrolling
  void SavePic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page);
  void LoadPic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page);
  // `image` points at kScreenBytes bytes in the screen file layout.
  void PutScreen(const uint8_t* image);
  void Scroll(uint16_t dir, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t lines,
              uint16_t attr);
  static std::string Space(uint16_t n);
  static void Inspect(BoundedString& s);

  // --- keyboard and status line
  // Functions 0-2 of the keyboard service; any other is reported and gives 0.
  uint16_t BiosKey(uint16_t fn);
  uint16_t GetKey();
  uint16_t WaitKey();
  void ShowStatus();
  void ReportError(std::string_view msg);

  // --- cursor and sound
  void CursorSize(uint16_t first, uint16_t last);
  void CursorOn();
  void CursorOff();
  void Tone(uint16_t hz, uint16_t ms);
  void DoubleBeep();

  // --- screen files (names cut to 80 characters)
  // SAVE_SCN and LOAD_SCN check nothing themselves: a failure stays pending in
  // the run-time's I/O status for the caller to read. SAVE_SCN, like SAVETXT,
  // replaces the target in one step (Dos::save), so a failed save leaves the
  // old file. LOAD_SCN of a file that cannot be opened changes neither
  // ScreenBuf nor the screen; a short file fills the start of ScreenBuf, the rest
  // keeps its content, and the whole buffer is shown.
  void SAVE_SCN(std::string_view name);
  void LOAD_SCN(std::string_view name);
  void SAVETXT(std::string_view name);
  // The text screen file of the screen at ScreenOrigin, as SAVETXT writes it: 25
  // lines, each ended by CR LF and holding its row up to its last character that
  // is not a blank.
  std::string text_screen_bytes() const;
  void ShowTxt(std::string_view name, uint16_t attr);
  bool FileExist(std::string_view name);

  pc::Machine& machine() { return machine_; }
  pc::Console& console() { return console_; }
  pc::Dos& dos() { return dos_; }
  pc::Runtime& runtime() { return runtime_; }

 private:
  // Stores one cell at a signed byte offset from the screen origin. A cell whose
  // place lies outside the text video memory (PageCount pages) is dropped, so no
  // coordinate a caller passes can reach other memory.
  void put_cell(int64_t offset, uint8_t ch, uint8_t attr);
  int64_t cell_offset(int x, int y) const { return int64_t{y - 1} * 160 + int64_t{x - 1} * 2; }
  // Copies `cells` cells between two linear addresses, waiting for the retrace
  // before each one when the console avoids snow.
  void copy_cells(uint32_t from, uint32_t to, size_t cells);
  // Copies the rectangle (x1,y1)-(x2,y2) between two page images that start at
  // linear addresses `from` and `to`; each row is cut at the page's edge.
  void copy_rect(uint32_t from, uint32_t to, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
  // The text memory the screen files use, from the equipment word.
  uint16_t file_segment() const;
  void beep();

  pc::Machine& machine_;
  pc::Console& console_;
  pc::Dos& dos_;
  pc::Runtime& runtime_;
};

}  // namespace screenlib
