#include "assay/assay.h"
#include "assay/curve_file.h"
#include "assay/dos_lines.h"

namespace assay {

namespace {

void Report(Dialogue& io, const std::string& problem, const char* consequence) {
  io.line();
  io.line(problem);
  io.line(consequence);
  io.wait_for_enter();
}

}  // namespace

void SaveCurve(const AssayState& s, Dialogue& io, pc::Dos& dos) {
  io.line();
  io.line();
  io.reverse_video();
  io.write("------SAVING TO THE DISK AS: ASSAY.TXT-----");
  io.normal_video();
  // Replaced in one step, so that a failing save (a full disk, a read-only file)
  // never destroys the curve saved before and a reader never sees half a curve.
  if (uint16_t e = dos.save_file(kCurveFileName, CurveFileText(s)); e != 0)
    Report(io, "ASSAY.TXT NOT SAVED: " + DosErrorText(e), "THE DATA POINTS ARE STILL IN MEMORY");
}

void LoadCurve(AssayState& s, Dialogue& io, pc::Dos& dos) {
  io.line();
  io.line();
  io.reverse_video();
  io.write("-----LOADING THE FILE: ASSAY.TXT -----");
  io.normal_video();
  pc::Runtime& rt = io.runtime();
  pc::TextFile f(false);
  dos.assign(f, kCurveFileName);
  dos.reset(f);
  constexpr const char* kKept = "THE DATA POINTS IN MEMORY ARE UNCHANGED";
  if (uint16_t e = rt.io_result(); e != 0) {
    Report(io, "ASSAY.TXT NOT LOADED: " + DosErrorText(e), kKept);
    return;
  }
  DosTextLines lines(dos, rt, f);
  LoadedCurve curve = ReadCurve(lines);
  dos.close(f);
  rt.clear_io_error();
  // Checked before the curve itself: a read error ends the lines, and ReadCurve takes values past
  // the end as 0, so a broken read can look like a whole curve.
  if (lines.error() != 0) {
    Report(io, "ASSAY.TXT NOT LOADED: " + DosErrorText(lines.error()), kKept);
    return;
  }
  if (!curve.ok()) {
    Report(io, LoadProblemLine(curve), kKept);
    return;
  }
  // From here nothing can fail, so the count and the points change together.
  s.PointCount = curve.count;
  s.CurveLoaded = true;
  for (int i = 1; i <= curve.count; ++i) {
    s.X[i] = curve.X[i];
    s.Y[i] = curve.Y[i];
  }
}

}  // namespace assay
