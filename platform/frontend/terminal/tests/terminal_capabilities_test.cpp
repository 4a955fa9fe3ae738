// What the terminal's answers to the start-up questions say about its
// pictures, fed as the bytes real terminals send, and the way of showing the
// graphics modes chosen from them.
#include "platform/frontend/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontend/terminal/key_decoder.h"
#include "platform/frontend/terminal/picture_area.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::shown;

// The capabilities after `answers` (as the terminal sends them) on a terminal
// of 80 x 25 cells whose window the kernel gives as `window` pixels.
TerminalCapabilities after(const std::string& answers, CellSize window = {}) {
  TerminalCapabilities caps;
  caps.window_pixels = window;
  KeyDecoder decoder;
  std::vector<TermEvent> events;
  decoder.feed(answers, events);
  decoder.flush(events);
  for (const TermEvent& e : events) {
    EXPECT_NE(e.kind, TermEvent::Kind::key) << "an answer was typed";
    take_reply(caps, e);
  }
  return caps;
}

TEST(TerminalCapabilities, TheQuestionsEndWithDa1AndTheQueryStoresNoImage) {
  std::string q = start_up_questions();
  EXPECT_EQ(q.substr(q.size() - 3), "\x1b[c") << shown(q);
  // a=q only checks the image: a terminal with the protocol keeps nothing.
  size_t query = q.find("\x1b_Gi=31,s=1,v=1,a=q,");
  EXPECT_NE(query, std::string::npos) << shown(q);
  // A multiplexer that makes the query its title gets the title back at once.
  EXPECT_EQ(q.rfind("\x1b[22;0t", query), query - 7) << shown(q);
  EXPECT_EQ(q.find("\x1b[23;0t", query), q.find("\x1b\\", query) + 2) << shown(q);
  EXPECT_NE(q.find("\x1b[16t\x1b[14t"), std::string::npos) << shown(q);
  std::string again = resize_questions();
  EXPECT_EQ(again, "\x1b[16t\x1b[14t\x1b[c") << shown(again);
}

TEST(TerminalCapabilities, TheWayOfShowingPicturesComesFromTheAnswers) {
  const std::string kKittyOk = "\x1b_Gi=31;OK\x1b\\";
  const std::string kCell = "\x1b[6;18;9t";
  const std::string kArea = "\x1b[4;450;720t";
  const std::string kSixelDa1 = "\x1b[?63;1;2;4;6;9;15;22c";
  const std::string kPlainDa1 = "\x1b[?62;22c";
  struct Case {
    const char* what;
    std::string answers;
    CellSize window;
    TerminalGraphics chosen;
    CellSize cell;
  };
  const Case cases[] = {
      {"kitty",
       "\x1b[?1u" + kKittyOk + kCell + kArea + "\x1bP>|kitty(0.26.5)\x1b\\" + kPlainDa1,
       {},
       TerminalGraphics::kitty,
       {9, 18}},
      {"kitty refuses the query's image",
       "\x1b_Gi=31;ENODATA:no\x1b\\" + kPlainDa1,
       {},
       TerminalGraphics::symbols,
       {}},
      {"another image id's answer", "\x1b_Gi=7;OK\x1b\\" + kPlainDa1, {}, TerminalGraphics::symbols, {}},
      {"sixel with the cell reported", kCell + kSixelDa1, {}, TerminalGraphics::sixel, {9, 18}},
      {"sixel with the text area only", kArea + kSixelDa1, {}, TerminalGraphics::sixel, {9, 18}},
      {"sixel with the kernel's pixels only", kSixelDa1, {800, 400}, TerminalGraphics::sixel, {10, 16}},
      // Sixel pixels need the cell's size: without it, symbols.
      {"sixel, no size anywhere", kSixelDa1, {}, TerminalGraphics::symbols, {}},
      {"a nonsense cell is no size", "\x1b[6;0;9t" + kSixelDa1, {}, TerminalGraphics::symbols, {}},
      {"kitty graphics before sixel", kKittyOk + kCell + kSixelDa1, {}, TerminalGraphics::kitty, {9, 18}},
      {"iTerm2 by its name", "\x1bP>|iTerm2 3.5.0\x1b\\" + kPlainDa1, {}, TerminalGraphics::iterm2, {}},
      {"a terminal that answers only DA1", kPlainDa1, {}, TerminalGraphics::symbols, {}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.answers);
    TerminalCapabilities caps = after(c.answers, c.window);
    EXPECT_TRUE(caps.answered);
    EXPECT_EQ(choose_terminal_graphics(caps, TerminalGraphics::automatic, 80, 25), c.chosen);
    EXPECT_EQ(cell_size(caps, 80, 25), c.cell);
  }
}

TEST(TerminalCapabilities, ASettingOverridesTheAnswers) {
  TerminalCapabilities kitty = after("\x1b_Gi=31;OK\x1b\\\x1b[?62c");
  for (TerminalGraphics forced : {TerminalGraphics::sixel, TerminalGraphics::symbols,
                                  TerminalGraphics::sextants, TerminalGraphics::braille}) {
    EXPECT_EQ(choose_terminal_graphics(kitty, forced, 80, 25), forced);
  }
}

TEST(TerminalCapabilities, TakeReplySaysWhetherAnythingChanged) {
  TerminalCapabilities caps;
  TermEvent cell;
  cell.kind = TermEvent::Kind::window_report;
  cell.value = 6;
  cell.row = 18;
  cell.col = 9;
  EXPECT_TRUE(take_reply(caps, cell));
  EXPECT_FALSE(take_reply(caps, cell));
  TermEvent key;
  EXPECT_FALSE(take_reply(caps, key));
}

// The largest 4:3 block of whole cells, whichever side limits it.
TEST(PictureArea, FitsThePcAspectToTheCells) {
  struct Case {
    int cols, rows;
    CellSize cell;
    PictureArea want;
  };
  const Case cases[] = {
      {80, 25, {9, 18}, {67, 25}},                              // as high as the terminal: 603 x 450 pixels
      {80, 24, {9, 18}, {64, 24}},                              // sixel's free last row
      {40, 50, {9, 18}, {40, 15}},                              // narrow: as wide as the terminal
      {80, 25, {}, {67, 25}},                                   // unknown cells count as 1 x 2
      {200, 60, {10, 20}, {160, 60}}, {1, 1, {9, 18}, {1, 1}},  // never nothing
  };
  for (const Case& c : cases) {
    PC_CASE(c.cols, c.rows, c.cell.width, c.cell.height);
    EXPECT_EQ(fit_picture(c.cols, c.rows, c.cell), c.want);
  }
}

}  // namespace
}  // namespace pc
