#include "platform/frontend/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace pc {

namespace {

// Signal handlers cannot be handed a reference, so what they need lives here,
// written only while no handler can run on it (before installing, or through
// the double buffer whose index flips in one store).
struct SignalRestore {
  int fd = -1;
  termios saved{};
  termios raw{};
  char text[2][Tty::kRestoreMax]{};
  volatile sig_atomic_t length[2]{};
  volatile sig_atomic_t current = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};
SignalRestore g_restore;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGPIPE};
struct sigaction g_previous[sizeof(kFatalSignals) / sizeof(int)];
struct sigaction g_previous_tstp, g_previous_cont, g_previous_winch;

// tcsetattr, again when a signal interrupts it. Async-signal-safe.
bool set_terminal(int fd, const termios& settings) {
  while (tcsetattr(fd, TCSANOW, &settings) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Async-signal-safe: write(2) and tcsetattr(3) only. A terminal that refuses its
// settings back is gone or broken; the handler has nothing better to do.
void restore_terminal_now() {
  int which = g_restore.current;
  const char* p = g_restore.text[which];
  auto left = static_cast<size_t>(g_restore.length[which]);
  while (left > 0) {
    ssize_t n = ::write(g_restore.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  (void)set_terminal(g_restore.fd, g_restore.saved);
}

// The signal is blocked while its handler runs; let the raised one through now.
void unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void on_fatal_signal(int sig) {
  int saved_errno = errno;
  restore_terminal_now();
  // The handler was installed to run once; the signal again takes its default action.
  signal(sig, SIG_DFL);
  unblock(sig);
  raise(sig);
  errno = saved_errno;
}

void on_stop_signal(int) {
  int saved_errno = errno;
  restore_terminal_now();
  signal(SIGTSTP, SIG_DFL);
  unblock(SIGTSTP);
  raise(SIGTSTP);
  // Here again after the continue. Installing a handler fails only for a signal
  // number the system does not know.
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  (void)sigaction(SIGTSTP, &sa, nullptr);
  g_restore.resumed = 1;
  errno = saved_errno;
}

// A terminal that has hung up reads as empty for ever, so a program waiting
// for its keys would spin. The kernel sends SIGHUP only to the session leader,
// which may ignore it (nohup, a launcher that waits for its child): then the
// program ends here, exactly as that signal would have ended it.
[[noreturn]] void end_as_hung_up() {
  on_fatal_signal(SIGHUP);
  ::_exit(128 + SIGHUP);  // only if the signal could not be raised
}

// What the terminal sent within timeout_ms; `hung_up` is set when it has hung
// up (its other end closed) or can no longer be read.
std::string read_terminal(int fd, int timeout_ms, bool& hung_up) {
  std::string out;
  pollfd p{fd, POLLIN, 0};
  int ready = ::poll(&p, 1, timeout_ms);
  if (ready <= 0) return out;
  if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) hung_up = true;
  if ((p.revents & POLLIN) == 0) return out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) hung_up = true;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
    if (static_cast<size_t>(n) < sizeof buffer) break;
  }
  return out;
}

void on_continue(int) { g_restore.resumed = 1; }
void on_resize(int) { g_restore.resized = 1; }

[[nodiscard]] bool install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  return sigaction(sig, &sa, previous) == 0;
}

// Puts back the handlers open() displaced, the first `installed` of the fatal
// signals and, with `all`, the stop, continue and resize ones.
void uninstall(size_t installed, bool all) {
  for (size_t i = 0; i < installed; ++i) (void)sigaction(kFatalSignals[i], &g_previous[i], nullptr);
  if (!all) return;
  (void)sigaction(SIGTSTP, &g_previous_tstp, nullptr);
  (void)sigaction(SIGCONT, &g_previous_cont, nullptr);
  (void)sigaction(SIGWINCH, &g_previous_winch, nullptr);
}

}  // namespace

std::unique_ptr<Tty> Tty::open(std::string& error) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("there is no terminal (/dev/tty: ") + std::strerror(errno) +
            "); PC_FRONTEND=headless runs without one";
    return nullptr;
  }
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    error = std::string("there is no terminal (/dev/tty: ") + std::strerror(errno) +
            "); PC_FRONTEND=headless runs without one";
    ::close(fd);
    return nullptr;
  }
  g_restore.fd = fd;
  g_restore.saved = saved;
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  g_restore.raw = raw;
  g_restore.length[0] = 0;
  g_restore.length[1] = 0;
  g_restore.current = 0;
  g_restore.resized = 0;
  g_restore.resumed = 0;

  // Without its handlers a signal would leave the terminal raw; without raw mode
  // the keys would not come. Either way the terminal cannot be used.
  size_t installed = 0;
  while (installed < std::size(kFatalSignals) &&
         install(kFatalSignals[installed], on_fatal_signal, SA_RESETHAND, &g_previous[installed]))
    ++installed;
  bool fatal = installed == std::size(kFatalSignals);
  bool handlers = fatal && install(SIGTSTP, on_stop_signal, SA_RESTART, &g_previous_tstp) &&
                  install(SIGCONT, on_continue, SA_RESTART, &g_previous_cont) &&
                  install(SIGWINCH, on_resize, SA_RESTART, &g_previous_winch);
  if (!handlers)
    error = std::string("cannot watch the terminal's signals: ") + std::strerror(errno);
  else if (!set_terminal(fd, raw))
    error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
  if (!error.empty()) {
    uninstall(installed, fatal);
    ::close(fd);
    g_restore.fd = -1;
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(fd));
}

Tty::Tty(int fd) : fd_(fd) {}

Tty::~Tty() {
  int which = g_restore.current;
  write_all(std::string_view(g_restore.text[which], static_cast<size_t>(g_restore.length[which])));
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answers_due_ ? kLateAnswerMs : 0);
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    bool hung_up = false;
    read_terminal(fd_, static_cast<int>(left.count()), hung_up);
    if (hung_up) break;
  }
  // A terminal that refuses its settings back has gone away; nothing is left to
  // restore on it.
  (void)set_terminal(fd_, g_restore.saved);
  // Only now, with the terminal given back, may a signal take its default action.
  uninstall(std::size(kFatalSignals), true);
  ::close(fd_);
  g_restore.fd = -1;
}

bool Tty::enter_raw() { return set_terminal(fd_, g_restore.raw); }

void Tty::write_all(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // the terminal went away; nothing more can be shown
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::string Tty::read_available(int timeout_ms) {
  bool hung_up = false;
  std::string out = read_terminal(fd_, timeout_ms, hung_up);
  if (hung_up) end_as_hung_up();
  return out;
}

bool Tty::read_answers(int timeout_ms, std::string& bytes) {
  bool hung_up = false;
  bytes = read_terminal(fd_, timeout_ms, hung_up);
  return !hung_up;
}

bool Tty::size(int& cols, int& rows) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool Tty::pixel_size(int& width, int& height) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_xpixel == 0 || ws.ws_ypixel == 0) return false;
  width = ws.ws_xpixel;
  height = ws.ws_ypixel;
  return true;
}

void Tty::set_restore(std::string_view bytes) {
  int next = 1 - g_restore.current;
  size_t n = bytes.size() < kRestoreMax ? bytes.size() : kRestoreMax;
  std::memcpy(g_restore.text[next], bytes.data(), n);
  g_restore.length[next] = static_cast<sig_atomic_t>(n);
  g_restore.current = next;
}

bool Tty::take_resized() {
  if (!g_restore.resized) return false;
  g_restore.resized = 0;
  return true;
}

bool Tty::take_resumed() {
  if (!g_restore.resumed) return false;
  g_restore.resumed = 0;
  return true;
}

}  // namespace pc
