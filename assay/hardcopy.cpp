#include "assay/assay.h"
#include "assay/printouts.h"

namespace assay {

namespace {

// One printout on LPT1, from its first line to its close. A printer that cannot
// be opened or written (a missing folder, a command that fails) stops the
// printout, never the program: the failure is kept and reported at the end.
class PrintJob {
 public:
  PrintJob(pc::Dos& dos, pc::Runtime& rt) : dos_(dos), rt_(rt) {
    dos_.assign(lpt_, "LPT1");
    dos_.rewrite(lpt_);
    error_ = rt_.io_result();
  }
  ~PrintJob() {
    if (!closed_) finish();
  }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void print(const std::string& text) {
    if (error_ != 0) return;
    dos_.write(lpt_, text);
    error_ = rt_.io_result();
  }
  // Ends the printout; 0 or the first failure.
  uint16_t finish() {
    closed_ = true;
    if (lpt_.mode != pc::FileMode::closed) {
      dos_.close(lpt_);
      uint16_t e = rt_.io_result();
      if (error_ == 0) error_ = e;
    }
    return error_;
  }
  bool failed() const { return error_ != 0; }
  uint16_t error() const { return error_; }

 private:
  pc::Dos& dos_;
  pc::Runtime& rt_;
  pc::TextFile lpt_{false};
  uint16_t error_ = 0;
  bool closed_ = false;
};

// A printer that cannot be opened is not ready; one that fails while it prints
// (a command that ended or failed, a full disk) has a write fault.
void ShowPrinterFailure(Dialogue& io, uint16_t error) {
  io.line();
  io.line(std::string("HARDCOPY NOT PRINTED: PRINTER ") +
          (error == pc::rterr::kAccessDenied ? "NOT READY" : "WRITE FAULT") + " (DOS ERROR " +
          std::to_string(error) + ")");
}

// A failure found where the printout asks for nothing more.
void ReportPrinter(Dialogue& io, uint16_t error) {
  ShowPrinterFailure(io, error);
  io.wait_for_enter();
}

}  // namespace

void PrintCurve(const AssayState& s, Dialogue& io, pc::Dos& dos) {
  io.discard_input();
  io.line();
  io.reverse_video();
  io.write("DO YOU WANT A HARDCOPY?   [ Y/N ] ");
  io.normal_video();
  char answer = io.read_letter();
  io.end_line();
  if (answer != 'Y' && answer != 'y') return;
  PrintJob job(dos, io.runtime());
  // A printer that cannot even be opened says so on the fit values' screen, above
  // its banner, so that the report takes the banner's line and no other; one that
  // fails while it prints (a command that ends early) is reported at the end,
  // wherever the failure happened to be met.
  const bool not_opened = job.failed();
  job.print(CurvePrintout(s));
  // PrintFitValues: the values go to the paper while the screen waits.
  io.clear_screen();
  io.line();
  job.print(FitValuesPrintout(s, s.CurrentFit));
  if (not_opened) ShowPrinterFailure(io, job.error());
  io.press_any_key();
  if (not_opened) return;
  job.print("\r\n");
  if (uint16_t e = job.finish(); e != 0) ReportPrinter(io, e);
}

void PrintSampleReport(const SpecimenTable& t, int count, bool paired, Dialogue& io, pc::Dos& dos) {
  PrintJob job(dos, io.runtime());
  job.print(paired ? SampleReportPaired(t, count) : SampleReportSingle(t, count));
  if (uint16_t e = job.finish(); e != 0) ReportPrinter(io, e);
}

}  // namespace assay
