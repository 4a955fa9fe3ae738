#include <cstdio>

#include "sortdir/sortdir.h"

namespace sortdir {

namespace {
constexpr char kMark = static_cast<char>(254);
}  // namespace

void WriteDateTime(pc::Dos& dos) {
  pc::DosDate date = dos.get_date();
  pc::DosTime time = dos.get_time();
  // The year as its last two digits: "the year minus 1900" stops being a
  // two-digit year in 2000.
  char year[4];
  std::snprintf(year, sizeof year, "%02d", date.year % 100);
  std::string out;
  out += kMark;
  out += std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + year;
// GCC 12 takes the copy inside std::string's insert at the front for one that
// may overlap (-Wrestrict, a false positive of its optimiser); it is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  out += " " + std::to_string(time.hour) + ":" + std::to_string(time.minute);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  out += kMark;
  dos.write_stdout(out);
}

void WriteDiskFigures(pc::Dos& dos) {
  int32_t size = dos.disk_size();
  int32_t free = dos.disk_free();
  std::string out = std::to_string(size / 1024) + "-" + std::to_string((size - free) / 1024) + "=" +
                    std::to_string(free / 1024) + "K";
  out += kMark;
  dos.write_stdout(out);
}

}  // namespace sortdir
