// Bytes the terminal front-end writes for a fixed sequence of screen changes,
// against a lower bound of what the changed cells need (or a scroll of the
// terminal's and what differs after it) and against Free
// Pascal's Video unit doing the same changes (video_peer.pas, run under a pty
// by script(1)), and the redraw of each screen after the terminal's picture
// was lost.
//
//   terminal_bytes_bench [path to video_peer]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/terminal/bytes_bound.h"
#include "platform/frontend/terminal/renderer.h"
#include "platform/frontend/terminal/screen_frame.h"

namespace {

using pc::ScreenFrame;

void put(ScreenFrame& f, int row, int col, uint8_t ch, uint8_t attr) {
  f.cells[static_cast<size_t>((row * 80 + col) * 2)] = ch;
  f.cells[static_cast<size_t>((row * 80 + col) * 2 + 1)] = attr;
}
void put_text(ScreenFrame& f, int row, int col, const std::string& s, uint8_t attr) {
  for (size_t i = 0; i < s.size(); ++i)
    put(f, row, col + static_cast<int>(i), static_cast<uint8_t>(s[i]), attr);
}
void text_line(ScreenFrame& f, int row, int number) {
  for (int c = 0; c < 80; ++c) put(f, row, c, ' ', 0x07);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", number);
  put_text(f, row, 0, std::string("Line ") + buf + " of the initial screen", 0x07);
}

// Line n of the listing: a name, a number and six words, all changing from
// line to line (video_peer.pas builds the same).
void listing_line(ScreenFrame& f, int row, int n) {
  static const char* const kWords[] = {"REPORT", "LEDGER", "ASSAY", "NOTES", "BACKUP", "SAMPLE", "INDEX"};
  std::string line = kWords[n % 7];
  line.resize(9, ' ');
  line += std::to_string(n * 7919L % 100000);
  for (int w = 0; w < 6; ++w) line += std::string(" ") + kWords[(n * 3 + w * 5 + n / 7) % 7];
  for (int c = 0; c < 80; ++c) put(f, row, c, ' ', 0x07);
  put_text(f, row, 0, line, 0x07);
}

struct Step {
  std::string name;
  std::vector<ScreenFrame> frames;
};

// The same changes as video_peer.pas, frame for frame.
std::vector<Step> scenario() {
  std::vector<Step> steps;
  ScreenFrame f;
  for (int r = 0; r < 24; ++r) text_line(f, r, r + 1);
  for (int c = 0; c < 80; ++c) put(f, 24, c, ' ', 0x70);
  put_text(f, 24, 0, " F1 Help  F10 Save ", 0x70);
  f.cursor_row = 10;
  f.cursor_col = 5;
  steps.push_back({"first screen", {f}});

  const std::string typed = "The quick brown fox jumps over the lazy dog";
  Step line{"typed line (43 frames)", {}};
  for (size_t i = 0; i < typed.size(); ++i) {
    put(f, 10, 5 + static_cast<int>(i), static_cast<uint8_t>(typed[i]), 0x07);
    f.cursor_col = 6 + static_cast<int>(i);
    line.frames.push_back(f);
  }
  steps.push_back(line);

  std::copy(f.cells.begin() + 160, f.cells.begin() + 24 * 160, f.cells.begin());
  text_line(f, 23, 25);
  steps.push_back({"scroll by a line", {f}});

  ScreenFrame saved = f;
  for (int r = 7; r <= 16; ++r)
    for (int c = 20; c <= 59; ++c) put(f, r, c, ' ', 0x1F);
  for (int c = 21; c <= 58; ++c) {
    put(f, 7, c, 205, 0x1F);
    put(f, 16, c, 205, 0x1F);
  }
  for (int r = 8; r <= 15; ++r) {
    put(f, r, 20, 186, 0x1F);
    put(f, r, 59, 186, 0x1F);
  }
  put(f, 7, 20, 201, 0x1F);
  put(f, 7, 59, 187, 0x1F);
  put(f, 16, 20, 200, 0x1F);
  put(f, 16, 59, 188, 0x1F);
  put_text(f, 11, 30, "Save changes? (Y/N)", 0x1E);
  steps.push_back({"dialog shown and restored", {f, saved}});
  f = saved;

  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) put(f, r, c, 177, 0x1E);
  steps.push_back({"full-screen fill", {f}});

  // A listing whose lines differ all along, as a directory's or a log's do,
  // scrolled up a line under the status line: rewriting costs nearly every
  // cell of it.
  for (int r = 0; r < 24; ++r) listing_line(f, r, r + 1);
  for (int c = 0; c < 80; ++c) put(f, 24, c, ' ', 0x70);
  put_text(f, 24, 0, " F1 Help  F10 Save ", 0x70);
  steps.push_back({"screen of differing lines", {f}});
  std::copy(f.cells.begin() + 160, f.cells.begin() + 24 * 160, f.cells.begin());
  listing_line(f, 23, 25);
  steps.push_back({"scroll of differing lines", {f}});
  return steps;
}

long peer_bytes(const std::string& peer, int steps) {
  std::string command = "script -q -c 'stty cols 80 rows 25; TERM=xterm LANG=C.UTF-8 " + peer + " " +
                        std::to_string(steps) + "' /dev/null </dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  long n = 0;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) n += static_cast<long>(got);
  return pclose(p) == 0 ? n : -1;
}

// What the front-end sends when the terminal's picture is lost (the first
// frame, a resize, a stop and continue): the whole frame on a renderer that
// knows nothing of the screen.
size_t redraw_bytes(const ScreenFrame& f) {
  pc::TerminalRenderer renderer(pc::ColourDepth::ansi16);
  std::string out;
  renderer.render(f, out);
  return out.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::string peer = argc > 1 ? argv[1] : "";
  std::vector<Step> steps = scenario();

  // The first screen as the front-end sends it, on a renderer that has drawn
  // nothing yet; its bound is that of a redraw.
  pc::TerminalRenderer renderer(pc::ColourDepth::ansi16);
  ScreenFrame previous;

  std::vector<long> peer_totals;
  if (!peer.empty())
    for (int s = -1; s < static_cast<int>(steps.size()); ++s) peer_totals.push_back(peer_bytes(peer, s));

  std::printf("%-28s %10s %10s %7s %12s\n", "step", "ours", "minimum", "ratio", "Free Pascal");
  size_t total_ours = 0, total_min = 0;
  long total_peer = 0;
  for (size_t s = 0; s < steps.size(); ++s) {
    size_t ours = 0, least = 0;
    for (const ScreenFrame& f : steps[s].frames) {
      std::string out;
      renderer.render(f, out);
      ours += out.size();
      least += s == 0 ? bench::redraw_bound(f) : bench::minimum_bytes_with_scroll(previous, f);
      previous = f;
    }
    total_ours += ours;
    total_min += least;
    std::string peer_text = "-";
    if (peer_totals.size() == steps.size() + 1 && peer_totals[s] >= 0 && peer_totals[s + 1] >= 0) {
      long delta = peer_totals[s + 1] - peer_totals[s];
      total_peer += delta;
      peer_text = std::to_string(delta);
    }
    std::printf("%-28s %10zu %10zu %7.2f %12s\n", steps[s].name.c_str(), ours, least,
                static_cast<double>(ours) / static_cast<double>(least), peer_text.c_str());
  }
  std::printf("%-28s %10zu %10zu %7.2f %12s\n", "total", total_ours, total_min,
              static_cast<double>(total_ours) / static_cast<double>(total_min),
              peer.empty() ? "-" : std::to_string(total_peer).c_str());

  // The picture lost (a resize, a stop and continue): each screen of the
  // sequence drawn whole again. Free Pascal's Video unit draws its first screen
  // whole, so its figure for that step is the peer's.
  std::printf("\n%-28s %10s %10s %7s\n", "redraw after a resize of", "ours", "minimum", "ratio");
  auto redraw = [](const std::string& name, const ScreenFrame& f) {
    size_t ours = redraw_bytes(f);
    size_t least = bench::redraw_bound(f);
    std::printf("%-28s %10zu %10zu %7.2f\n", name.c_str(), ours, least,
                static_cast<double>(ours) / static_cast<double>(least));
  };
  redraw("the first screen", steps[0].frames.back());
  redraw("the scrolled screen", steps[2].frames.back());
  redraw("the dialog", steps[3].frames.front());
  redraw("the full-screen fill", steps[4].frames.back());
  return 0;
}
