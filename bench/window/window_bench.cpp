// The window front-end against the terminal front-end in the same run:
//
// - frame time: from a change of video memory (frame_probe's cell, 100 to
//   199 ms apart) to the frame that shows it: for the window, the pixel read
//   back from the X server (XGetImage, from a connection of its own); for the
//   terminal, the cell's letter arriving on the pseudo-terminal. Both
//   programs run on the machine's 60 Hz frame timer.
// - CPU while a program waits for a key (squaredemo at its prompt): the
//   program's own time on the CPU over a few seconds (all its threads, from
//   /proc), and for the window the X server's too.
//
// Runs take turns, the window first in odd rounds; each round gives a ratio
// (window / terminal); the median and range of the ratios are printed.
//
//   window_bench <bin dir> [rounds]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/frontend/sdl/picture_fit.h"
#include "platform/testing/background_run.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/testing/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kChanges = 30;
constexpr auto kIdleSpan = 4s;

long long now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Nanoseconds on the CPU of all threads of `pid` so far.
long long cpu_ns(pid_t pid) {
  long long total = 0;
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return -1;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + e->d_name + "/schedstat");
    long long ns = 0;
    if (in >> ns) total += ns;
  }
  closedir(d);
  return total;
}

std::vector<long long> read_stamps(const std::string& path) {
  std::vector<long long> stamps;
  std::ifstream in(path);
  for (long long us; in >> us;) stamps.push_back(us);
  return stamps;
}

// Each change's time to its first sighting at or after it, in milliseconds.
std::vector<double> latencies(const std::vector<long long>& changes, const std::vector<long long>& seen) {
  std::vector<double> out;
  size_t j = 0;
  for (long long change : changes) {
    while (j < seen.size() && seen[j] < change) ++j;
    if (j == seen.size()) break;
    out.push_back(static_cast<double>(seen[j] - change) / 1000.0);
    ++j;
  }
  return out;
}

// A program on a pseudo-terminal of 80x25, its output read (and so drained)
// by a thread that notes when a letter A-Z arrives outside an escape sequence.
struct PtyRun {
  pid_t pid = -1;
  int master = -1;
  std::thread reader;
  std::atomic<bool> stop{false};
  std::vector<long long> letters_seen;

  PtyRun(const std::string& program, const std::vector<std::string>& args) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("PC_FRONTEND", "terminal", 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    reader = std::thread([this] {
      bool escape = false;
      bool csi = false;
      while (!stop) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        long long at = now_us();
        for (ssize_t i = 0; i < n; ++i) {
          char c = buf[i];
          if (csi) {
            csi = !(c >= 0x40 && c <= 0x7E);
          } else if (escape) {
            escape = false;
            csi = c == '[';
          } else if (c == 0x1B) {
            escape = true;
          } else if (c >= 'A' && c <= 'Z') {
            letters_seen.push_back(at);
          }
        }
      }
    });
  }
  void key() { (void)!write(master, "x", 1); }
  int wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    stop = true;
    reader.join();
    close(master);
    return status;
  }
};

// The colour of the window's first picture pixel, read back from the X server
// every 200 us (the X server serves the window too, and is not to be kept
// busy by the watch).
struct PixelWatch {
  Display* display = nullptr;
  Window window = 0;
  pc::PixelRect rect;
  PixelWatch(const std::string& name, Window w) : display(XOpenDisplay(name.c_str())), window(w) {
    // A window not shown yet, or gone, has no pixels to read: no fault here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes a;
    while (XGetWindowAttributes(display, window, &a) && a.map_state != IsViewable)
      std::this_thread::sleep_for(10ms);
    rect = pc::monitor_rect(a.width, a.height);
  }
  ~PixelWatch() {
    if (display != nullptr) XCloseDisplay(display);
  }
  unsigned long pixel() {
    std::this_thread::sleep_for(200us);
    XImage* image = XGetImage(display, window, rect.x, rect.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return p;
  }
};

std::vector<double> window_frames(const pc::testing::XDisplay& x, const std::string& bin) {
  pc::testing::TempDir dir;
  pc::testing::RunOptions o;
  o.args = {std::to_string(kChanges), dir.file("changes.txt")};
  o.env = {{"PC_FRONTEND", "sdl"}, {"DISPLAY", x.name()}, {"SDL_AUDIODRIVER", "dummy"}};
  pc::testing::BackgroundRun run(bin + "/frame_probe", o);
  std::string id = x.wait_for_window("frame_probe", 10s);
  if (id.empty()) return {};
  PixelWatch watch(x.name(), std::stoul(id));
  std::vector<long long> seen;
  unsigned long last = watch.pixel();
  while (run.running()) {
    unsigned long p = watch.pixel();
    if (p != last) {
      seen.push_back(now_us());
      last = p;
    }
  }
  return latencies(read_stamps(dir.file("changes.txt")), seen);
}

std::vector<double> terminal_frames(const std::string& bin) {
  pc::testing::TempDir dir;
  PtyRun run(bin + "/frame_probe", {std::to_string(kChanges), dir.file("changes.txt")});
  run.wait();
  return latencies(read_stamps(dir.file("changes.txt")), run.letters_seen);
}

// Percent of a core over kIdleSpan, once the program waits at its prompt.
double window_idle(const pc::testing::XDisplay& x, const std::string& bin, pid_t server,
                   double& server_percent) {
  pc::testing::RunOptions o;
  o.env = {{"PC_FRONTEND", "sdl"}, {"DISPLAY", x.name()}, {"SDL_AUDIODRIVER", "dummy"}};
  pc::testing::BackgroundRun run(bin + "/squaredemo", o);
  if (x.wait_for_window("squaredemo", 10s).empty()) return -1;
  std::this_thread::sleep_for(1s);
  long long c0 = cpu_ns(run.pid());
  long long s0 = cpu_ns(server);
  std::this_thread::sleep_for(kIdleSpan);
  long long c1 = cpu_ns(run.pid());
  long long s1 = cpu_ns(server);
  double span_ns = std::chrono::duration<double, std::nano>(kIdleSpan).count();
  server_percent = 100.0 * static_cast<double>(s1 - s0) / span_ns;
  run.signal(SIGTERM);
  run.wait(5s);
  return 100.0 * static_cast<double>(c1 - c0) / span_ns;
}

double terminal_idle(const std::string& bin) {
  PtyRun run(bin + "/squaredemo", {});
  std::this_thread::sleep_for(1500ms);
  long long c0 = cpu_ns(run.pid);
  std::this_thread::sleep_for(kIdleSpan);
  long long c1 = cpu_ns(run.pid);
  run.key();
  run.wait();
  return 100.0 * static_cast<double>(c1 - c0) / std::chrono::duration<double, std::nano>(kIdleSpan).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void print_ratios(const char* what, std::vector<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  if (ratios.empty()) return;
  std::printf("%s: window / terminal, median %.2f (rounds %.2f to %.2f)\n", what, median(ratios),
              ratios.front(), ratios.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <bin dir> [rounds]\n", argv[0]);
    return 2;
  }
  std::string bin = argv[1];
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string why_not;
  std::unique_ptr<pc::testing::XDisplay> x = pc::testing::XDisplay::start(why_not);
  if (!x) {
    std::fprintf(stderr, "window_bench: no X server: %s\n", why_not.c_str());
    return 1;
  }
  pid_t server = x->server_pid();
  double load[1] = {0};
  if (::getloadavg(load, 1) == 1) std::printf("load average %.1f at the start\n", load[0]);
  std::vector<double> window_all, terminal_all, frame_ratios, idle_ratios, window_cpu, terminal_cpu,
      server_cpu;
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> w, t;
    double wi = 0, ti = 0, si = 0;
    if (round % 2 == 0) {
      w = window_frames(*x, bin);
      t = terminal_frames(bin);
      wi = window_idle(*x, bin, server, si);
      ti = terminal_idle(bin);
    } else {
      t = terminal_frames(bin);
      w = window_frames(*x, bin);
      ti = terminal_idle(bin);
      wi = window_idle(*x, bin, server, si);
    }
    std::printf(
        "round %d: frame ms window median %.2f max %.2f (%zu), terminal median %.2f max %.2f (%zu); "
        "idle CPU %% window %.3f (X server %.3f), terminal %.3f\n",
        round + 1, median(w), percentile(w, 1.0), w.size(), median(t), percentile(t, 1.0), t.size(), wi, si,
        ti);
    window_all.insert(window_all.end(), w.begin(), w.end());
    terminal_all.insert(terminal_all.end(), t.begin(), t.end());
    if (median(t) > 0) frame_ratios.push_back(median(w) / median(t));
    if (ti > 0) idle_ratios.push_back(wi / ti);
    window_cpu.push_back(wi);
    terminal_cpu.push_back(ti);
    server_cpu.push_back(si);
  }
  std::printf("\nframe time, change to presented frame (ms):\n");
  std::printf("  window    median %6.2f  95th %6.2f  max %6.2f  (%zu changes)\n", median(window_all),
              percentile(window_all, 0.95), percentile(window_all, 1.0), window_all.size());
  std::printf("  terminal  median %6.2f  95th %6.2f  max %6.2f  (%zu changes)\n", median(terminal_all),
              percentile(terminal_all, 0.95), percentile(terminal_all, 1.0), terminal_all.size());
  print_ratios("  frame time", frame_ratios);
  std::printf("  goal: a change within one frame at 60 Hz (16.7 ms)\n");
  std::printf("\nCPU while waiting for a key (%% of a core, median of rounds):\n");
  std::printf("  window %.3f (and the X server %.3f), terminal %.3f\n", median(window_cpu),
              median(server_cpu), median(terminal_cpu));
  print_ratios("  idle CPU", idle_ratios);
  std::printf("  goal: under 1 %% of a core\n");
  if (::getloadavg(load, 1) == 1) std::printf("load average %.1f at the end\n", load[0]);
  return 0;
}
