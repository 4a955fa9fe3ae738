// The front-end on a pseudo-terminal that the test plays: it answers the
// start-up questions like a terminal with or without the kitty protocol, types
// keys, and reads what the front-end leaves behind on every way out.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/frontend/terminal.h"
#include "platform/machine/machine.h"
#include "platform/testing/pty_program.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;

struct Case {
  const char* what;
  std::string answers;            // the terminal's replies to the questions
  std::string mode_on;            // what the front-end must switch on after them
  std::string keys;               // then typed
  std::vector<uint8_t> pc_bytes;  // what the PC keyboard must get
  std::string mode_off;           // part of the restore
  bool terminate;                 // end by SIGTERM instead of a normal end
};

// In the child, whose controlling terminal is the pty: the terminal
// front-end on `m`, fed keys until `count` key bytes have reached the PC (or
// five seconds pass), which it returns.
std::vector<uint8_t> take_key_bytes(std::unique_ptr<FrontEnd>& fe, Machine& m, size_t count) {
  setenv("TERM", "xterm", 1);
  std::string error;
  fe = make_terminal_frontend({}, error);
  if (!fe) _exit(10);
  m.set_frontend(fe.get());
  fe->present(m);
  std::vector<uint8_t> got;
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (got.size() < count && Clock::now() < deadline) {
    fe->input_wanted(m, true);
    while (m.keyboard().has_pending()) got.push_back(m.keyboard().latch_next());
  }
  return got;
}

// Runs in the child: a machine with the terminal front-end, until the
// expected key bytes arrive (exit 0) or not (20).
[[noreturn]] void child(const Case& c) {
  std::unique_ptr<FrontEnd> fe;
  Machine m;
  std::vector<uint8_t> got = take_key_bytes(fe, m, c.pc_bytes.size());
  if (c.terminate) {
    // Wait for the signal; the handler restores the terminal.
    for (;;) pause();
  }
  m.set_frontend(nullptr);
  fe.reset();
  _exit(got == c.pc_bytes ? 0 : 20);
}

using testing::read_pty_until;
using testing::shown;

TEST(TerminalFrontEnd, NegotiatesKeysAndRestoresTheTerminal) {
  const Case cases[] = {
      {"kitty protocol",
       "\x1b[?0u\x1b[?62;22c",
       "\x1b[>31u",
       "\x1b[97u\x1b[97;1:3u",
       {0x1E, 0x9E},
       "\x1b[<u",
       false},
      {"legacy terminal",
       "\x1b[?62;22c",
       "\x1b[?9001h\x1b[>4;2m",
       "A",
       {0x2A, 0x1E, 0x9E, 0xAA},
       "\x1b[?9001l\x1b[>4m",
       false},
      {"SIGTERM", "\x1b[?0u\x1b[?62;22c", "\x1b[>31u", "a", {0x1E, 0x9E}, "\x1b[<u", true},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.answers, c.keys);
    int master = -1;
    pid_t pid = testing::fork_on_pty(master, 100, 30);
    ASSERT_GE(pid, 0);
    if (pid == 0) child(c);

    std::string seen;
    ASSERT_TRUE(read_pty_until(master, seen, "\x1b[c")) << "no questions: " << shown(seen);
    EXPECT_NE(seen.find("\x1b[?u"), std::string::npos);
    ASSERT_EQ(write(master, c.answers.data(), c.answers.size()), static_cast<ssize_t>(c.answers.size()));
    ASSERT_TRUE(read_pty_until(master, seen, c.mode_on)) << shown(seen);
    size_t after_modes = seen.size();
    ASSERT_EQ(write(master, c.keys.data(), c.keys.size()), static_cast<ssize_t>(c.keys.size()));
    if (c.terminate) {
      // Give the child a moment to take the keys, then end it from outside.
      std::string ignored;
      read_pty_until(master, ignored, "\x01never", std::chrono::milliseconds(200));
      kill(pid, SIGTERM);
    }
    read_pty_until(master, seen, "\x01never");  // everything until the child is gone
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(master);
    if (c.terminate) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    std::string restore = seen.substr(after_modes);
    for (const std::string& part : {c.mode_off, std::string("\x1b[?7h"), std::string("\x1b[0m"),
                                    std::string("\x1b[?25h"), std::string("\x1b[0 q")})
      EXPECT_NE(restore.find(part), std::string::npos) << "no " << shown(part) << " in " << shown(restore);
  }
}

// A program that draws and then looks for a key, finding none, is showing the
// person what it drew: the frame goes out at that look, for a key test as for a
// key read, without waiting for the machine's next frame.
TEST(TerminalFrontEnd, AFrameGoesOutWhenTheProgramLooksForAKeyAndFindsNone) {
  for (bool blocking : {false, true}) {
    PC_CASE(blocking ? "key read" : "key test");
    int master = -1;
    pid_t pid = testing::fork_on_pty(master);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("TERM", "xterm", 1);
      std::string error;
      std::unique_ptr<FrontEnd> fe = make_terminal_frontend({}, error);
      if (!fe) _exit(10);
      Machine m(MachineConfig{AdapterKind::vga, pc::Clock::Kind::real});
      m.set_frontend(fe.get());
      fe->present(m);
      // Past the frame cap, so only the look for a key can send the change.
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      for (int i = 0; i < 3; ++i)
        m.memory().write16(0xB8000 + 2 * (10 + i), static_cast<uint16_t>(0x0700 | 'Q'));
      fe->input_wanted(m, blocking);
      std::this_thread::sleep_for(std::chrono::seconds(3));
      _exit(0);
    }
    std::string seen;
    EXPECT_TRUE(read_pty_until(master, seen, "QQQ", std::chrono::milliseconds(1500))) << shown(seen);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
  }
}

// The answers to the questions belong to the program, keys typed after its end
// to the shell. The end waits for the answers still due, until the last (the
// DA1 reply) is in, and for no more: a key typed once the terminal has been
// given back reaches whatever reads the terminal next. The child plays that
// reader after the front-end has gone, and says what it got.
TEST(TerminalFrontEnd, TheEndWaitsForTheLastAnswerAndNoLonger) {
  const std::string kDa1 = "\x1b[?62;22c";
  enum class Da1 { before_the_end, after_the_end, never };
  for (Da1 when : {Da1::before_the_end, Da1::after_the_end, Da1::never}) {
    PC_CASE(static_cast<int>(when));
    int master = -1;
    pid_t pid = testing::fork_on_pty(master);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Until the q (make 10, break 90) has come.
      std::unique_ptr<FrontEnd> fe;
      Machine m;
      std::vector<uint8_t> got = take_key_bytes(fe, m, 2);
      m.set_frontend(nullptr);
      fe.reset();
      // The next reader of the terminal: raw, what comes within two seconds.
      termios raw{};
      tcgetattr(0, &raw);
      cfmakeraw(&raw);
      tcsetattr(0, TCSANOW, &raw);
      std::string left;
      pollfd p{0, POLLIN, 0};
      while (left.size() < 2 && poll(&p, 1, 2000) > 0) {
        char b[64];
        ssize_t n = read(0, b, sizeof b);
        if (n <= 0) break;
        left.append(b, static_cast<size_t>(n));
      }
      std::string said = "\x01left:" + left + "\x01";
      (void)!write(1, said.data(), said.size());
      _exit(got == std::vector<uint8_t>{0x10, 0x90} && left == "zz" ? 0 : 20);
    }
    std::string seen;
    ASSERT_TRUE(read_pty_until(master, seen, "\x1b[c")) << shown(seen);
    if (when == Da1::before_the_end) {
      ASSERT_EQ(write(master, kDa1.data(), kDa1.size()), static_cast<ssize_t>(kDa1.size()));
    }
    ASSERT_EQ(write(master, "q", 1), 1);
    if (when == Da1::after_the_end) {
      ASSERT_EQ(write(master, kDa1.data(), kDa1.size()), static_cast<ssize_t>(kDa1.size()));
    }
    // The restore, its cursor last, gives the terminal back.
    EXPECT_TRUE(read_pty_until(master, seen, "\x1b[0 q\x1b[?25h")) << shown(seen);
    ASSERT_EQ(write(master, "zz", 2), 2);
    read_pty_until(master, seen, "\x01never");  // everything until the child is gone
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown(seen.substr(seen.rfind("\x01left:")));
  }
}

}  // namespace
}  // namespace pc
