#include "platform/input/key_script.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "platform/input/script_source.h"
#include "platform/testing/table_case.h"
#include "platform/testing/temp_dir.h"

namespace pc {
namespace {

using Bytes = std::vector<uint8_t>;

// Every step of a script, read to its end; an error stops the test. A snapshot's
// file name lives in the reader, so it is kept here in `files`.
std::vector<ScriptStep> steps_of(std::string_view text, std::vector<std::string>* files = nullptr) {
  KeyScriptReader reader(text);
  std::vector<ScriptStep> steps;
  for (ScriptStep step; reader.next(step);) {
    if (files) files->emplace_back(step.file);
    step.file = {};
    steps.push_back(step);
  }
  if (reader.error()) ADD_FAILURE() << text << ": " << reader.error()->message;
  return steps;
}

Bytes all_bytes(const std::vector<ScriptStep>& steps) {
  Bytes out;
  for (const ScriptStep& step : steps) out.insert(out.end(), step.keys.begin(), step.keys.end());
  return out;
}

TEST(KeyScript, KeysBecomeTheBytesAKeyboardSends) {
  struct Case {
    const char* script;
    Bytes bytes;
  };
  const Case cases[] = {
      {"a", {0x1E, 0x9E}},
      {"A", {0x2A, 0x1E, 0x9E, 0xAA}},
      {"!", {0x2A, 0x02, 0x82, 0xAA}},
      {"<Enter>", {0x1C, 0x9C}},
      {"<Up>", {0xE0, 0x48, 0xE0, 0xC8}},
      {"<KP7>", {0x47, 0xC7}},
      {"<KP->", {0x4A, 0xCA}},
      {"<Alt-KP7>", {0x38, 0x47, 0xC7, 0xB8}},
      {"<Alt-F1>", {0x38, 0x3B, 0xBB, 0xB8}},
      {"<Alt-H>", {0x38, 0x23, 0xA3, 0xB8}},
      {"<Shift-Tab>", {0x2A, 0x0F, 0x8F, 0xAA}},
      {"<Ctrl-Left>", {0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0x9D}},
      {"<Ctrl-Alt-Del>", {0x1D, 0x38, 0xE0, 0x53, 0xE0, 0xD3, 0xB8, 0x9D}},
      {"<Ctrl-Break>", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
      {"<#65>", {0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8}},
      {"<Make:2A><Break:2A>", {0x2A, 0xAA}},
      {"<lt>", {0x2A, 0x33, 0xB3, 0xAA}},
      {"<F10>", {0x44, 0xC4}},
      {"a\nb", {0x1E, 0x9E, 0x30, 0xB0}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.script);
    EXPECT_EQ(all_bytes(steps_of(c.script)), c.bytes);
  }
}

TEST(KeyScript, WaitsAndSnapshotsAreStepsOfTheirOwn) {
  std::vector<std::string> files;
  std::vector<ScriptStep> steps = steps_of("X<Wait:500><Snap:out.txt>", &files);
  ASSERT_EQ(steps.size(), 6u);
  // Every key of a chord goes down and comes up as a step of its own, so the
  // program looks for input in between.
  std::vector<Bytes> keys;
  for (size_t i = 0; i < 4; ++i) keys.emplace_back(steps[i].keys.begin(), steps[i].keys.end());
  EXPECT_EQ(keys, (std::vector<Bytes>{{0x2A}, {0x2D}, {0xAD}, {0xAA}}));
  EXPECT_FALSE(steps[0].release);
  EXPECT_FALSE(steps[1].release);
  EXPECT_TRUE(steps[2].release);
  EXPECT_TRUE(steps[3].release);
  EXPECT_EQ(steps[4].kind, ScriptStep::Kind::wait);
  EXPECT_EQ(steps[4].wait_ms, 500u);
  EXPECT_EQ(steps[5].kind, ScriptStep::Kind::snap);
  EXPECT_EQ(files[5], "out.txt");
}

TEST(KeyScript, ChordsAreStruckKeyByKey) {
  struct Case {
    const char* script;
    std::vector<Bytes> steps;
  };
  const Case cases[] = {
      {"<Ctrl-Break>", {{0x1D}, {0xE0, 0x46}, {0xE0, 0xC6}, {0x9D}}},
      {"<Ctrl-Alt-Del>", {{0x1D}, {0x38}, {0xE0, 0x53}, {0xE0, 0xD3}, {0xB8}, {0x9D}}},
      {"<#65>", {{0x38}, {0x4D}, {0xCD}, {0x4C}, {0xCC}, {0xB8}}},
      {"<Make:E0><Make:48>", {{0xE0}, {0x48}}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.script);
    std::vector<Bytes> steps;
    for (const ScriptStep& step : steps_of(c.script)) steps.emplace_back(step.keys.begin(), step.keys.end());
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(KeyScript, OnlyReleasesLeftOnceTheLastKeyIsDown) {
  KeyScriptReader reader("a<Alt-F1>");
  ScriptStep step;
  std::vector<bool> releases_left;
  while (reader.next(step)) releases_left.push_back(reader.only_releases_left());
  // a down, a up, Alt down, F1 down, F1 up, Alt up.
  EXPECT_EQ(releases_left, (std::vector<bool>{false, false, false, true, true, true}));
}

// Function keys are F1 to F12 written plainly; anything else after the F is
// not a key, however large or however it ends.
TEST(KeyScript, FunctionKeyNamesAreExact) {
  struct Case {
    const char* script;
    bool valid;
  };
  const Case cases[] = {
      {"<F1>", true},           {"<F12>", true},
      {"<f10>", true},          {"<Alt-F12>", true},
      {"<F13>", false},         {"<F0>", false},
      {"<F01>", false},         {"<F1x>", false},
      {"<F1 >", false},         {"<F1->", false},
      {"<F+1>", false},         {"<F99999999999>", false},
      {"<F2147483648>", false}, {"<Alt-F99999999999>", false},
  };
  for (const Case& c : cases) {
    PC_CASE(c.script);
    std::optional<ScriptError> error = check_key_script(c.script);
    EXPECT_EQ(!error, c.valid) << (error ? error->message : "");
  }
}

// Line ends are ignored wherever they fall, as in a script file wrapped at any
// column; the name they split is read whole.
TEST(KeyScript, LineEndsInsideANameAreIgnored) {
  EXPECT_EQ(all_bytes(steps_of("<Ent\ner>")), (Bytes{0x1C, 0x9C}));
  EXPECT_EQ(all_bytes(steps_of("<Alt-\r\nF1>")), (Bytes{0x38, 0x3B, 0xBB, 0xB8}));
}

// Every refusal is one line: control bytes written in the script come back
// escaped, so none reaches the terminal the message is shown on.
TEST(KeyScript, ErrorsAreOneLineWithControlBytesEscaped) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"<Foo\x1b[2J>", "unknown key <Foo\\x1b[2J>"},
      {"<Fo\no\x07>", "unknown key <Foo\\x07>"},
      {"<Enter", "'<' without a closing '>' (write <lt> for '<')"},
  };
  for (const Case& c : cases) {
    PC_CASE(c.script);
    std::optional<ScriptError> error = check_key_script(c.script);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, c.message);
  }
}

// The steps of a script, as (kind, bytes, wait, file, position) text lines.
std::string steps_text(KeyScriptReader reader) {
  std::string out;
  for (ScriptStep step; reader.next(step);) {
    out += std::to_string(static_cast<int>(step.kind)) + " " + testing::shown_bytes(all_bytes({step})) + " " +
           std::to_string(step.wait_ms) + " " + std::string(step.file) + " " + std::to_string(step.position) +
           "\n";
  }
  if (reader.error()) out += "error at " + std::to_string(reader.error()->position) + "\n";
  return out;
}

// A script several blocks long, with items and line ends across every block's
// edge, reads from its file exactly as from memory.
TEST(KeyScript, AFileIsStreamedAsTheTextReads) {
  std::string text;
  for (int i = 0; text.size() < 3 * ScriptSource::kBlock; ++i) {
    text += "ab<Enter>\n<Snap:shot" + std::to_string(i) + ".txt>";
    text += i % 3 == 0 ? "<Al\nt-F1>" : "X";
  }
  testing::TempDir dir;
  dir.write("script", text);
  std::string why;
  std::optional<ScriptError> error;
  KeyScript script = KeyScript::from_file(dir.file("script"), why, error);
  ASSERT_EQ(why, "");
  ASSERT_FALSE(error);
  EXPECT_EQ(steps_text(script.reader()), steps_text(KeyScriptReader(text)));

  // The same through a pipe, which can be read only once.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string piped = text.substr(0, text.rfind(">", 50000) + 1);
  ASSERT_EQ(::write(fds[1], piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
  ::close(fds[1]);
  KeyScript from_pipe = KeyScript::from_file("/dev/fd/" + std::to_string(fds[0]), why, error);
  ::close(fds[0]);
  ASSERT_EQ(why, "");
  ASSERT_FALSE(error);
  EXPECT_EQ(steps_text(from_pipe.reader()), steps_text(KeyScriptReader(piped)));
}

// A pipe's text is held to be played, so an endless one is cut off at 16 MiB
// with an error instead of taking all memory.
TEST(KeyScript, AnEndlessPipeIsRefusedAtItsLimit) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const std::string lines(60000, 'a');
    while (::write(fd, lines.data(), lines.size()) > 0) {
    }
    ::close(fd);
  });
  std::string held;
  ScriptSource source(fds[0], &held);
  for (std::string_view w; !(w = source.window(1)).empty();) source.consume(w.size());
  ::close(fds[0]);
  writer.join();
  EXPECT_EQ(source.error(),
            "a key script from a pipe or a device is held in memory, and may be at most 16 MiB");
  EXPECT_GT(held.size(), ScriptSource::kMostCaptured);
  EXPECT_LE(held.size(), ScriptSource::kMostCaptured + ScriptSource::kBlock);
}

// An error far into a file names its place in the file; a file changed after
// its check stops the script there, with the reason.
TEST(KeyScript, FileErrorsNameTheirPosition) {
  testing::TempDir dir;
  std::string text = std::string(100000, 'a') + "<Nope>";
  dir.write("bad", text);
  std::string why;
  std::optional<ScriptError> error;
  (void)KeyScript::from_file(dir.file("bad"), why, error);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->position, 100001u);

  dir.write("good", "abc");
  KeyScript script = KeyScript::from_file(dir.file("good"), why, error);
  ASSERT_FALSE(error);
  dir.write("good", "a\x01");
  KeyScriptReader reader = script.reader();
  EXPECT_EQ(steps_text(std::move(reader)), "0 {1E} 0  1\n0 {9E} 0  1\nerror at 2\n");
}

TEST(KeyScript, ErrorsNameThePosition) {
  struct Case {
    const char* script;
    size_t position;
  };
  const Case cases[] = {{"ab<Foo>", 3},  {"<Enter", 1}, {"x<Make:1FF>", 2}, {"<#0>", 1},
                        {"<Wait:x>", 1}, {"\t", 1},     {"<>", 1},          {"<Hyper-A>", 1}};
  for (const Case& c : cases) {
    PC_CASE(c.script);
    std::optional<ScriptError> error = check_key_script(c.script);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->position, c.position);
  }
}

}  // namespace
}  // namespace pc
