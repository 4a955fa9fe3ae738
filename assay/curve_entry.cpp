/*
 * Fills the shared point tables from typed answers and lets the user correct or page through them
 * later. Entry takes the count first, then a mode letter whose loop fills X and Y up to that
 * count, and ends by saving the curve. Each mode loop first drops the pending input, which also
 * moves reading to the standard input for the rest of the run. Editing and listing work on the
 * same tables but do not write the file.
 */
#include "assay/assay.h"
#include "assay/number_format.h"

namespace assay {

namespace {

std::string Fixed3(double v) { return FormatFixed(v, 3); }

// X is not asked for but set to the point's number: three points get X = 1, 2 and 3, and only
// their Y is typed.
void ModeA(AssayState& s, Dialogue& io) {
  io.discard_input();
  for (int i = 1; i <= s.PointCount; ++i) {
    s.X[i] = i;
    io.line("N =  " + std::to_string(i));
    io.line("X =  " + FormatFixed(s.X[i], 1));
    io.line();
    io.ask_number("Y = ?  ", s.Y[i], kNumberRetry);
    io.line();
  }
  // Set once the loop is through; EditPoint reads it later to decide whether X may be changed.
  s.EntryMode = 1;
}

void ModeB(AssayState& s, Dialogue& io) {
  io.discard_input();
  for (int i = 1; i <= s.PointCount; ++i) {
    s.X[i] = i;
    io.line("N =  " + std::to_string(i));
    io.line("X =  " + FormatFixed(s.X[i], 1));
    io.ask_number("Y1 = ?  ", s.Y1[i], kNumberRetry);
    io.line();
    io.ask_number("Y2 = ?  ", s.Y2[i], kNumberRetry);
    io.line();
    // The fits read only Y, so the mean has to be stored here; readings of 2 and 4 give 3.
    s.Y[i] = MeanOf(s.Y1[i], s.Y2[i]);
    io.line("X =  " + std::to_string(i));
    io.line();
    io.line("AVERAGE OF " + Fixed3(s.Y1[i]) + " & " + Fixed3(s.Y2[i]) + " = " + Fixed3(s.Y[i]));
  }
  s.EntryMode = 2;
}

// Both coordinates are typed. Y1 and Y2 are not touched and keep what an earlier paired entry left
// in them.
void ModeC(AssayState& s, Dialogue& io) {
  io.discard_input();
  for (int i = 1; i <= s.PointCount; ++i) {
    io.line("N =  " + std::to_string(i));
    io.ask_number("X = ?   ", s.X[i], kNumberRetry);
    io.line();
    io.ask_number("Y = ?   ", s.Y[i], kNumberRetry);
    io.line();
    io.line();
  }
  s.EntryMode = 3;
}

void ModeD(AssayState& s, Dialogue& io) {
  io.discard_input();
  for (int i = 1; i <= s.PointCount; ++i) {
    io.line("N =   " + std::to_string(i));
    io.ask_number("X = ?  ", s.X[i], kNumberRetry);
    io.line();
    io.ask_number("Y1 = ?   ", s.Y1[i], kNumberRetry);
    io.line();
    io.ask_number("Y2 = ?   ", s.Y2[i], kNumberRetry);
    io.line();
    s.Y[i] = MeanOf(s.Y1[i], s.Y2[i]);
    io.line(Fixed3(s.X[i]));
    io.line();
    io.line("average of " + Fixed3(s.Y1[i]) + " & " + Fixed3(s.Y2[i]) + " = " + Fixed3(s.Y[i]));
  }
  // Reads one letter more than the other modes do, so a batch file for this mode has to allow for
  // it after the last Y2.
  io.press_any_key();
  s.EntryMode = 4;
}

void EditPoint(AssayState& s, Dialogue& io) {
  io.discard_input();
  io.clear_screen();
  // The bounds are those of the table, so k is a valid index whatever PointCount is.
  int16_t k = io.strict_integer(
      [&io] {
        io.reverse_video();
        io.write("which data pair ?   ");
        io.normal_video();
      },
      1, kMaxPoints);
  io.line();
  io.line(" DATA " + std::to_string(k) + " PRESENTLY ");
  io.line();
  io.line("X =  " + Fixed3(s.X[k]));
  io.line("Y =  " + Fixed3(s.Y[k]));
  io.line();
  io.line("INPUT NEW DATA: ");
  // strict_real writes its question again after each refused number, so the prompt is wrapped in a
  // function. The inner lambda copies only the pointer, which stays valid because the prompts are
  // string literals.
  auto ask = [&io](const char* prompt) { return [&io, prompt] { io.write(prompt); }; };
  // Every other value takes the branch that asks for X as well, including 0, when no entry was
  // made in this run.
  if (s.EntryMode == 1 || s.EntryMode == 2) {
    // The index modes keep X: it is the point's number.
    io.line("X =  " + std::to_string(k));
    io.line();
    s.Y[k] = io.strict_real(ask("Y = ?  "));
    io.end_line();
    io.line();
  } else {
    s.X[k] = io.strict_real(ask("X = ?  "));
    io.end_line();
    io.line();
    s.Y[k] = io.strict_real(ask("Y = ?  "));
    io.end_line();
    io.line();
  }
  io.line();
  io.write("press (return) = more or O = options ");
}

void ListPoints(const AssayState& s, Dialogue& io) {
  // This is one way: nothing sets the flag back, so the text of later screens goes there too,
  // while clear_screen still acts on the console.
  io.use_standard_output();
  io.clear_screen();
  for (int i = 1; i <= s.PointCount; ++i) {
    io.line();
    io.line("# OF POINTS =  " + std::to_string(s.PointCount));
    io.line("N =  " + std::to_string(i));
    io.line();
    io.line("X =  " + Fixed3(s.X[i]));
    io.line("Y =  " + Fixed3(s.Y[i]));
    // Dropping the pending input makes the first letter wait for a new line; press_any_key then
    // reads a second letter before the next point is shown.
    io.discard_input();
    io.read_letter();
    io.press_any_key();
  }
}

}  // namespace

void EnterStandardCurve(AssayState& s, Dialogue& io, pc::Dos& dos) {
  io.clear_screen();
  io.reverse_video();
  io.write("DATA ENTRY MODE");
  io.normal_video();
  io.line();
  // Stored before the mode is chosen because the mode loops run up to it; the range 1 to 50 keeps
  // their index inside the tables.
  s.PointCount = io.strict_integer(
      [&io] { io.write("enter the number of data points for standard curve  "); }, 1, kMaxPoints);
  io.end_line();
  io.line("DATA POINT SELECTION:  ");
  io.line("x (index) single points press < a > ");
  io.line("x (index) paired points press < b > ");
  io.line("y (index) single points press < c > ");
  io.line("y (index) paired points press < d > ");
  io.line();
  io.reverse_video();
  io.write("CHOOSE YOUR SELECTION:  ");
  io.normal_video();
  char mode = io.read_letter();
  io.end_line();
  s.CurveLoaded = false;
  switch (mode) {
    case 'A':
    case 'a': ModeA(s, io); break;
    case 'B':
    case 'b': ModeB(s, io); break;
    case 'C':
    case 'c': ModeC(s, io); break;
    case 'D':
    case 'd': ModeD(s, io); break;
    default: break;
  }
  SaveCurve(s, io, dos);
}

void EditOrList(AssayState& s, Dialogue& io) {
  // An edit returns here until the answer O asks for the menu.
  for (;;) {
    io.discard_input();
    io.clear_screen();
    io.line("do you wish to E)dit or L)ist data points of standard curve ");
    char answer = io.read_letter();
    if (answer == 'L' || answer == 'l') {
      ListPoints(s, io);
      return;
    }
    if (answer != 'E' && answer != 'e') return;
    EditPoint(s, io);
    // Answers the prompt that EditPoint left on the screen; a letter other than O leads back to
    // the edit or list question.
    char next = io.read_letter();
    if (next == 'O' || next == 'o') return;
  }
}

}  // namespace assay
