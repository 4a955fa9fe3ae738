// A program's graphics mode on a pseudo-terminal that answers the start-up
// questions as kitty, a sixel terminal or a plain one would: the picture comes
// the way the answers allow, leaving graphics takes the image away before the
// text comes back, and a signal's restore deletes kitty's image.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "platform/frontend/terminal/chafa_pictures.h"
#include "platform/testing/pty_program.h"
#include "platform/testing/run_program_for_test.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::shown;

constexpr std::string_view kKittyDelete = "\x1b_Ga=d,d=A,q=2\x1b\\";

bool has_braille(std::string_view text) {
  for (char second : {'\xa0', '\xa1', '\xa2', '\xa3'}) {
    if (text.find(std::string{'\xe2', second}) != std::string_view::npos) return true;
  }
  return false;
}

TEST(TerminalPictures, TheAnswersChooseThePictureAndLeavingGraphicsTakesItAway) {
  if (!ChafaPictures::available()) GTEST_SKIP() << "built without libchafa (libchafa-dev)";
  struct Case {
    const char* what;
    std::string answers;
    std::string setting;      // PC_TERMINAL_GRAPHICS, or empty
    std::string picture;      // what the picture is known by
    std::string before_text;  // what must come between it and the text screen
    bool terminate = false;   // end by SIGTERM while the picture shows
  };
  const std::string kKitty = "\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[?62;22c";
  const Case cases[] = {
      {"kitty", kKitty, "", "\x1b_Ga=T,", std::string(kKittyDelete)},
      {"sixel", "\x1b[6;18;9t\x1b[?63;1;4c", "", "\x1bP", "\x1b[2J"},
      // A block element (U+2580-259F) in colour.
      {"plain terminal", "\x1b[?62;22c", "", "\xe2\x96", "\x1b[2J"},
      {"braille forced", kKitty, "braille", "", ""},
      {"SIGTERM on kitty's picture", kKitty, "", "\x1b_Ga=T,", std::string(kKittyDelete), true},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.answers);
    testing::PtyProgram::Options options;
    options.args = {"graphics"};
    if (!c.setting.empty()) options.env["PC_TERMINAL_GRAPHICS"] = c.setting;
    testing::PtyProgram p(testing::program_path("platform_probe"), options);
    ASSERT_TRUE(p.read_until("\x1b[c")) << shown(p.seen());
    // From the question on: a picture that needs no answer (the forced dots)
    // may come in the same read as the question.
    size_t asked = p.seen().find("\x1b[c") + 3;
    p.type(c.answers);
    if (c.picture.empty()) {
      // The renderer's dots, and no image.
      for (int i = 0; i < 100 && !has_braille(p.seen().substr(asked)); ++i)
        p.read_until("\x01never", std::chrono::milliseconds(50));
      ASSERT_TRUE(has_braille(p.seen().substr(asked))) << shown(p.seen().substr(asked));
      EXPECT_EQ(p.seen().find("\x1b_Ga=T"), std::string::npos);
    } else {
      ASSERT_TRUE(p.read_until(c.picture)) << shown(p.seen().substr(asked, 400));
    }
    size_t picture_at = c.picture.empty() ? asked : p.seen().find(c.picture, asked);
    if (c.terminate) {
      kill(p.pid(), SIGTERM);
      EXPECT_EQ(p.wait(), 128 + SIGTERM);
      // Whenever the signal came, even inside the image's data, the restore
      // ends the image, deletes it and goes on to show the cursor.
      size_t deleted = p.seen().find(kKittyDelete, picture_at);
      ASSERT_NE(deleted, std::string::npos) << "the image stays";
      EXPECT_NE(p.seen().find("\x1b[?25h", deleted), std::string::npos);
      continue;
    }
    p.type("x");
    ASSERT_TRUE(p.read_until("again.")) << shown(p.seen().substr(picture_at, 400));
    size_t text_at = p.seen().find("again.", picture_at);
    size_t gone_at = p.seen().find(c.before_text, picture_at);
    EXPECT_LT(gone_at, text_at) << "the picture is not taken away first";
    p.type("y");
    EXPECT_EQ(p.wait(), 0);
  }
}

}  // namespace
}  // namespace pc
