#include "platform/frontend/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/frontend/terminal/key_mapper.h"
#include "platform/testing/table_case.h"

namespace pc {
namespace {

using testing::shown;

}  // namespace

// Failures show events as kind, key, modifiers and action.
void PrintTo(const TermEvent& e, std::ostream* os) {
  *os << "{kind " << int(e.kind) << " scan " << std::hex << int(e.key.scan) << std::dec
      << (e.key.extended ? " E0" : "") << (e.mods.shift ? " Shift" : "") << (e.mods.ctrl ? " Ctrl" : "")
      << (e.mods.alt ? " Alt" : "") << " action " << int(e.action) << (e.reports_release ? " releases" : "")
      << " ch " << uint32_t(e.ch) << " " << e.row << "," << e.col << " value " << e.value << " text '"
      << e.text << "' attributes";
  // The stream went back to decimal after the scan code, so these numbers read as the terminal
  // sent them.
  for (int a : e.attributes) *os << " " << a;
  *os << "}";
}

namespace {

// The fields go shift, ctrl, alt; a new constant in another order would compile and quietly expect
// the wrong key.
constexpr Modifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false}, kAlt{false, false, true};

// With `releases` left false this is a key from a protocol that tells only of presses, where the
// key-up has to be made up later. The kind stays at TermEvent's default, while the other builders
// set theirs.
TermEvent key(PcKey k, Modifiers mods = kNone, KeyAction action = KeyAction::press, bool releases = false) {
  TermEvent e;
  e.key = k;
  e.mods = mods;
  e.action = action;
  e.reports_release = releases;
  return e;
}
// A key from a protocol that reports releases and the lock states (all off here).
TermEvent kitty(PcKey k, Modifiers mods = kNone, KeyAction action = KeyAction::press) {
  TermEvent e = key(k, mods, action, true);
  // The decode cases keep both locks off. Input with a lock on is tested by its final bytes in
  // MakesPcKeyboardBytes.
  e.locks_known = true;
  return e;
}
// A character without a key: what the decoder gives for pasted text, for characters beyond ASCII,
// and where the key's place and its character disagree.
TermEvent text(char32_t ch) {
  TermEvent e;
  e.kind = TermEvent::Kind::text;
  e.ch = ch;
  return e;
}
// The numeric answers share three fields. "\x1b[?2026;2$y" gives value 2026 and row 2;
// "\x1b[6;18;9t" gives value 6, row 18 and col 9; a cursor report leaves value at 0.
TermEvent reply(TermEvent::Kind kind, int value = 0, int row = 0, int col = 0) {
  TermEvent e;
  e.kind = kind;
  e.value = value;
  e.row = row;
  e.col = col;
  return e;
}

// The list starts after the first number of the answer: "\x1b[?62;22c" gives {22}, and an empty
// field adds nothing, so "\x1b[?62;c" gives an empty list.
TermEvent attributes(std::vector<int> list) {
  TermEvent e = reply(TermEvent::Kind::device_attributes);
  e.attributes = std::move(list);
  return e;
}
// For a graphics reply, `value` is the number after i= and `text` what follows the semicolon, so
// "Gi=31;OK" gives 31 and "OK". A terminal version has text alone.
TermEvent said(TermEvent::Kind kind, const std::string& text, int value = 0) {
  TermEvent e = reply(kind, value);
  e.text = text;
  return e;
}

// Scan codes name a place on the US keyboard, not a character, so an underscore is expected as
// kMinus with Shift.
constexpr PcKey kA{0x1E}, kC{0x2E}, kI{0x17}, kP{0x19}, kX{0x2D}, kLeftBracket{0x1A}, kMinus{0x0C};
// ESC before a capital: the ESC stands for Alt, the capital for Shift.
constexpr Modifiers kShiftAlt{true, false, true};

struct DecodeCase {
  const char* what;
  // Built from a plain literal, so it would end at a NUL byte. A \x escape also swallows any hex
  // digits behind it, which is why "\xc3" and "a" are written as two literals.
  std::string bytes;
  // Decides how CSI u is read: "\x1b[97;5u" is a bare press when false, but a press whose release
  // will be reported when true.
  bool kitty_events;
  std::vector<TermEvent> expected;
};

// Modifiers arrive as one plus a sum of bits: Shift 1, Alt 2, Ctrl 4. So 5 is Ctrl, 3 is Alt and 2
// is Shift. After a colon comes the event type: in "\x1b[97;1:3u", 97 is the letter a, 1 means no
// modifiers and 3 a release.
TEST(KeyDecoder, DecodesEveryProtocol) {
  // A win32 sequence carries virtual key, scan code, character, down flag, control state and
  // repeat count. In "65;16;97;1;0;1" scan code 16 is the place of Q while the character is a;
  // they disagree, so the case expects the text a, and nothing for the key-up. With scan code 30,
  // the place of A, the same character stays a key with a real release.
  const DecodeCase cases[] = {
      // Legacy: plain bytes, control characters and the fixed sequences.
      {"letter", "a", false, {key(kA)}},
      {"capital is Shift", "A", false, {key(kA, kShift)}},
      {"Ctrl-C", "\x03", false, {key(kC, kCtrl)}},
      {"Enter Tab Backspace", "\r\t\x7f", false, {key(key::kEnter), key(key::kTab), key(key::kBackspace)}},
      {"cursor keys both forms", "\x1b[A\x1bOB", false, {key(key::kUp), key(key::kDown)}},
      {"Ctrl-Right", "\x1b[1;5C", false, {key(key::kRight, kCtrl)}},
      {"Shift-F1", "\x1b[1;2P", false, {key(key::function_key(1), kShift)}},
      {"Alt-F5", "\x1b[15;3~", false, {key(key::function_key(5), kAlt)}},
      {"F12 and Del", "\x1b[24~\x1b[3~", false, {key(key::function_key(12)), key(key::kDel)}},
      {"Linux console F1", "\x1b[[A", false, {key(key::function_key(1))}},
      {"Shift-Tab", "\x1b[Z", false, {key(key::kTab, kShift)}},
      // Alt by an ESC in front.
      {"Alt-x", "\x1bx", false, {key(kX, kAlt)}},
      {"Alt-Up", "\x1b\x1b[A", false, {key(key::kUp, kAlt)}},
      {"Alt-Backspace", "\x1b\x7f", false, {key(key::kBackspace, kAlt)}},
      // modifyOtherKeys and xterm's CSI u: a press, the release is made up.
      {"modifyOtherKeys Ctrl-I", "\x1b[27;5;105~", false, {key(kI, kCtrl)}},
      {"modifyOtherKeys Shift-Enter", "\x1b[27;2;13~", false, {key(key::kEnter, kShift)}},
      {"CSI u without kitty", "\x1b[97;5u", false, {key(kA, kCtrl)}},
      // kitty with event types: presses, repeats and releases of every key.
      {"kitty press repeat release",
       "\x1b[97u\x1b[97;1:2u\x1b[97;1:3u",
       true,
       {kitty(kA), kitty(kA, kNone, KeyAction::repeat), kitty(kA, kNone, KeyAction::release)}},
      {"kitty Shift alone",
       "\x1b[57441;2u\x1b[57441;1:3u",
       true,
       {kitty(key::kLeftShift, kShift), kitty(key::kLeftShift, kNone, KeyAction::release)}},
      {"kitty right Ctrl and Alt",
       "\x1b[57448;5u\x1b[57449;3u",
       true,
       {kitty(key::kRightCtrl, kCtrl), kitty(key::kRightAlt, kAlt)}},
      {"kitty lock keys",
       "\x1b[57358u\x1b[57360u\x1b[57359u",
       true,
       {kitty(key::kCapsLock), kitty(key::kNumLock), kitty(key::kScrollLock)}},
      {"kitty Up released", "\x1b[1;1:3A", true, {kitty(key::kUp, kNone, KeyAction::release)}},
      {"kitty Enter and Esc", "\x1b[13u\x1b[27u", true, {kitty(key::kEnter), kitty(key::kEsc)}},
      {"kitty F3", "\x1b[13;2~", true, {kitty(key::function_key(3), kShift)}},
      {"kitty keypad 7", "\x1b[57406u", true, {kitty(key::kKeypad7)}},
      {"kitty base layout key", "\x1b[1092::97;5u", true, {kitty(kA, kCtrl)}},
      {"kitty non-ASCII text", "\x1b[233;;233u", true, {text(U'\u00E9')}},
      // The host's layout decides the character; the key's place only where it agrees.
      {"kitty Shift-2 typing a quote", "\x1b[50;2;34u", true, {text(U'"')}},
      {"kitty Shift-a stays a key", "\x1b[97;2;65u", true, {kitty(kA, kShift)}},
      {"kitty a on a French layout", "\x1b[97::113;1;97u", true, {kitty(kA)}},
      {"win32 a on a French layout", "\x1b[65;16;97;1;0;1_\x1b[65;16;97;0;0;1_", false, {text(U'a')}},
      // win32-input-mode: real scan codes, key-ups and the enhanced-key flag.
      {"win32 a down and up",
       "\x1b[65;30;97;1;0;1_\x1b[65;30;97;0;0;1_",
       false,
       {kitty(kA), kitty(kA, kNone, KeyAction::release)}},
      {"win32 grey Up", "\x1b[38;72;0;1;256;1_", false, {kitty(key::kUp)}},
      {"win32 Shift alone", "\x1b[16;42;0;1;16;1_", false, {kitty(key::kLeftShift, kShift)}},
      {"win32 text without a key", "\x1b[0;0;233;1;0;1_", false, {text(U'\u00E9')}},
      // Shift+F3 looks like a cursor report; it is one only when one was asked for.
      {"Shift-F3 unasked", "\x1b[1;2R", false, {key(key::function_key(3), kShift)}},
      // The terminal's answers to the start-up questions.
      {"kitty flags", "\x1b[?1u", false, {reply(TermEvent::Kind::kitty_flags, 1)}},
      {"DA1", "\x1b[?62;22c", false, {attributes({22})}},
      {"DA1 of a sixel terminal",
       "\x1b[?63;1;2;4;6;9;15;16;22;28c",
       false,
       {attributes({1, 2, 4, 6, 9, 15, 16, 22, 28})}},
      {"DA1 with an empty field", "\x1b[?62;c", false, {attributes({})}},
      {"DECRQM 2026", "\x1b[?2026;2$y", false, {reply(TermEvent::Kind::mode_report, 2026, 2)}},
      {"cell size in pixels", "\x1b[6;18;9t", false, {reply(TermEvent::Kind::window_report, 6, 18, 9)}},
      {"kitty graphics", "\x1b_Gi=31;OK\x1b\\", false, {said(TermEvent::Kind::graphics_reply, "OK", 31)}},
      {"kitty graphics refused",
       "\x1b_Gi=31,p=2;EINVAL:bad\x1b\\",
       false,
       {said(TermEvent::Kind::graphics_reply, "EINVAL:bad", 31)}},
      {"XTVERSION",
       "\x1bP>|XTerm(379)\x1b\\",
       false,
       {said(TermEvent::Kind::terminal_version, "XTerm(379)")}},
      {"XTVERSION ended by BEL",
       "\x1bP>|tmux 3.3a\a",
       false,
       {said(TermEvent::Kind::terminal_version, "tmux 3.3a")}},
      {"another DCS ignored", "\x1bP1$r0m\x1b\\a", false, {key(kA)}},
      {"string broken off by ESC", "\x1b_Gi=31\x1b[A", false, {key(key::kUp)}},
      // ESC P and ESC _ before anything else are Alt with the key, as typed.
      {"Alt-P", "\x1bPa", false, {key(kP, kShiftAlt), key(kA)}},
      {"Alt-underscore", "\x1b_x", false, {key(kMinus, kShiftAlt), key(kX)}},
      // Text beyond ASCII, and fragments.
      {"UTF-8", "\xc3\xa9\xe2\x82\xac", false, {text(U'\u00E9'), text(U'\u20AC')}},
      {"broken UTF-8 keeps the next byte",
       "\xc3"
       "a",
       false,
       {key(kA)}},
      {"CSI broken by a control byte", "\x1b[1\x03", false, {key(kC, kCtrl)}},
      {"mouse report ignored", "\x1b[<0;5;5M", false, {}},
      // A bracketed paste is text: line ends are Enter, escapes are not keys.
      {"paste",
       "\x1b[200~a\r\nb\nc\rd\t\x1b[A\x03\xc3\xa9\x1b[201~x",
       false,
       {text(U'a'), text(U'\r'), text(U'b'), text(U'\r'), text(U'c'), text(U'\r'), text(U'd'), text(U'\t'),
        text(U'['), text(U'A'), text(U'\u00E9'), key(kX)}},
      {"empty paste", "\x1b[200~\x1b[201~", true, {}},
  };
  for (const DecodeCase& c : cases) {
    PC_CASE(c.what, c.bytes, c.kitty_events);
    KeyDecoder d;
    d.set_kitty_events(c.kitty_events);
    std::vector<TermEvent> got;
    d.feed(c.bytes, got);
    EXPECT_EQ(got, c.expected);
    // There is no flush here, so a case must be complete by its last byte. Input that waits for
    // more, such as a lone ESC, belongs in the split-read test.
    EXPECT_FALSE(d.has_pending());
  }
}

// Where Alt sets the eighth bit (tmux passing on a default xterm), a typed
// Latin-1 character is Alt with the ASCII key below it, until an Alt comes as
// an ESC in front of its key. A paste stays text.
TEST(KeyDecoder, EightBitAltIsAltWithItsKey) {
  constexpr PcKey kH{0x23}, kOne{0x02};
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TermEvent> expected;
  };
  const Case cases[] = {
      {"Alt-h as \u00E8", "\xc3\xa8", {key(kH, kAlt)}},
      {"Alt-Shift-h as \u00C8", "\xc3\x88", {key(kH, kShiftAlt)}},
      {"Alt-1 as \u00B1", "\xc2\xb1", {key(kOne, kAlt)}},
      {"Alt-Backspace as \u00FF", "\xc3\xbf", {key(key::kBackspace, kAlt)}},
      {"beyond Latin-1 stays text", "\xe2\x82\xac", {text(U'\u20AC')}},
      {"a paste stays text", "\x1b[200~\xc3\xa8\x1b[201~", {text(U'\u00E8')}},
      {"an ESC Alt shows the terminal does not", "\x1bx\xc3\xa8", {key(kX, kAlt), text(U'\u00E8')}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what, c.bytes);
    KeyDecoder d;
    d.set_eight_bit_meta(true);
    std::vector<TermEvent> got;
    d.feed(c.bytes, got);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(KeyDecoder, CursorReportOnlyWhenAsked) {
  KeyDecoder d;
  std::vector<TermEvent> got;
  // Has to come before the feed: the same bytes are Shift+F3 without it, and one call allows for
  // one report.
  d.expect_cursor_report();
  d.feed("\x1b[1;2R\x1b[1;2R", got);
  TermEvent report = reply(TermEvent::Kind::cursor_report, 0, 1, 2);
  // One report was asked for; the second identical sequence is Shift+F3 again.
  EXPECT_EQ(got, (std::vector<TermEvent>{report, key(key::function_key(3), kShift)}));
}

// The test has no clock. Calling flush plays the part of the line staying quiet for the escape
// timeout, which the front end measures before it calls flush itself.
TEST(KeyDecoder, SplitReadsAndTheEscapeTimeout) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    // What must come out as soon as the bytes are in; anything still ambiguous has to be missing
    // here.
    std::vector<TermEvent> before_flush;
    // What the wait settles. ESC [ becomes Alt with the bracket key and two ESCs become two Esc
    // keys, but half a UTF-8 character, half a reply or an open paste types nothing.
    std::vector<TermEvent> after_flush;
  };
  const Case cases[] = {
      {"sequence split", {"\x1b[", "1;5", "A"}, {key(key::kUp, kCtrl)}, {}},
      {"lone ESC waits", {"\x1b"}, {}, {key(key::kEsc)}},
      {"two ESCs", {"\x1b\x1b"}, {}, {key(key::kEsc), key(key::kEsc)}},
      {"ESC [ typed", {"\x1b["}, {}, {key(kLeftBracket, kAlt)}},
      {"UTF-8 split", {"\xe2\x82", "\xac"}, {text(U'\u20AC')}, {}},
      {"UTF-8 cut short", {"\xe2\x82"}, {}, {}},
      {"paste end mark split", {"\x1b[200~ab\x1b[2", "01~c"}, {text(U'a'), text(U'b'), key(kC)}, {}},
      {"paste through a quiet line", {"\x1b[200~a\x1b["}, {}, {}},
      {"reply split",
       {"\x1b_Gi=3", "1;OK\x1b", "\\a"},
       {said(TermEvent::Kind::graphics_reply, "OK", 31), key(kA)},
       {}},
      {"Alt-P waits", {"\x1bP"}, {}, {key(kP, kShiftAlt)}},
      {"reply cut short types nothing", {"\x1b_Gi=31;O"}, {}, {}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    KeyDecoder d;
    std::vector<TermEvent> got;
    // One list gathers the events of all reads, so a case doesn't say which read produced an
    // event, only the order.
    for (const std::string& r : c.reads) d.feed(r, got);
    EXPECT_EQ(got, c.before_flush);
    // Emptied so that the next comparison sees the flush's events alone.
    got.clear();
    d.flush(got);
    EXPECT_EQ(got, c.after_flush);
    EXPECT_FALSE(d.has_pending());
  }
}

// A paste is typed whole when its end mark comes, up to the bound; a longer one
// is refused whole, held in no more memory than the bound, and what follows it
// is read as keys again.
TEST(KeyDecoder, APasteIsTypedWholeOrNotAtAll) {
  // The largest paste that is accepted, and one byte more, which must be refused.
  for (size_t size : {KeyDecoder::kMaxPaste, KeyDecoder::kMaxPaste + 1}) {
    PC_CASE(size);
    KeyDecoder d;
    std::vector<TermEvent> got;
    d.feed("\x1b[200~", got);
    const std::string piece(1000, 'q');
    for (size_t sent = 0; sent < size; sent += piece.size()) {
      // The last piece is cut to what is left: a size of 2500 would go as 1000, 1000 and 500.
      // Rounding up to whole pieces would push the accepted size over the bound.
      d.feed(std::string_view(piece).substr(0, std::min(piece.size(), size - sent)), got);
      ASSERT_LE(d.paste_bytes(), KeyDecoder::kMaxPaste);
      ASSERT_TRUE(got.empty()) << "typed before its end";
    }
    EXPECT_TRUE(d.in_paste());
    // The end mark and a key share one read, which shows that the decoder returns to reading keys
    // within a single feed.
    d.feed("\x1b[201~a", got);
    EXPECT_FALSE(d.in_paste());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), key(kA));
    // With the key checked and taken off, the rest is the paste's own outcome.
    got.pop_back();
    if (size == KeyDecoder::kMaxPaste) {
      // Parentheses make `size` copies, one text event for each pasted byte; the braces in the
      // other branch make a list of one.
      EXPECT_EQ(got, std::vector<TermEvent>(size, text(U'q')));
    } else {
      TermEvent refused;
      refused.kind = TermEvent::Kind::paste_refused;
      EXPECT_EQ(got, std::vector<TermEvent>{refused});
    }
  }
}

// A paste that never gets its end mark is ended by the front-end after a quiet
// spell: what came is typed (the start of an end mark dropped), or refused
// past the bound, and what follows is read as keys again.
TEST(KeyDecoder, AnUnendedPasteEndsAsFarAsItCame) {
  TermEvent refused;
  refused.kind = TermEvent::Kind::paste_refused;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TermEvent> typed;
  };
  const Case cases[] = {
      {"text and a broken end mark", "\x1b[200~ab\x1b[20", {text(U'a'), text(U'b')}},
      {"over the bound", "\x1b[200~" + std::string(KeyDecoder::kMaxPaste + 1, 'q'), {refused}},
  };
  for (const Case& c : cases) {
    PC_CASE(c.what);
    KeyDecoder d;
    std::vector<TermEvent> got;
    d.feed(c.bytes, got);
    d.flush(got);
    EXPECT_TRUE(got.empty());
    d.end_unended_paste(got);
    EXPECT_FALSE(d.in_paste());
    d.feed("x", got);
    std::vector<TermEvent> expected = c.typed;
    expected.push_back(key(kX));
    EXPECT_EQ(got, expected);
  }
}

// Equal or a prefix of another, two entries could not be told apart: the
// decoder would have to guess where a sequence ends. What each entry decodes
// to is checked against the terminals' documentation in key_tables_test.cpp.
TEST(KeySequenceTable, HasNoConflicts) {
  const auto table = legacy_key_table();
  for (size_t i = 0; i < table.size(); ++i) {
    for (size_t j = 0; j < table.size(); ++j) {
      if (i == j) continue;
      EXPECT_FALSE(table[j].bytes.substr(0, table[i].bytes.size()) == table[i].bytes)
          << shown(table[i].bytes) << " against " << shown(table[j].bytes);
    }
  }
}

// Random bytes, weighted towards what sequences are made of, in random reads.
// The decoder must end every run with nothing pending and never loop.
TEST(KeyDecoder, SurvivesRandomBytes) {
  // A fixed seed repeats the same bytes on every run, so a failing round can be found again by its
  // number. Plain remainders are used because the standard distributions may give different
  // numbers with another library.
  std::mt19937 rng(20261220);
  // Repeated characters are drawn more often: ESC and [ stand three times each. The space near the
  // end also closes the \xff escape, which would otherwise take in the a.
  const std::string alphabet = "\x1b\x1b\x1b[[[O;;::0123456789~u_RAPc?$y<M\x03\x7f\xc3\xa9\xe2\x82\xac\xff a";
  for (int round = 0; round < 3000; ++round) {
    KeyDecoder d;
    KeyMapper mapper;
    d.set_kitty_events(round % 2 == 0);
    // Seven is odd, so this meets both settings of the kitty events: round 0 has them on, round 7
    // off.
    if (round % 7 == 0) d.expect_cursor_report();
    std::vector<TermEvent> events;
    size_t total = 0;
    int reads = 1 + static_cast<int>(rng() % 5);
    for (int r = 0; r < reads; ++r) {
      std::string bytes;
      // From 0 to 39 bytes, so an empty read is tried as well.
      size_t n = rng() % 40;
      for (size_t i = 0; i < n; ++i)
        bytes += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
      total += bytes.size();
      d.feed(bytes, events);
      EXPECT_LE(d.pending_bytes(), KeyDecoder::kMaxPending);
    }
    // One flush must settle whatever is left, however the bytes were cut.
    d.flush(events);
    ASSERT_FALSE(d.has_pending()) << "round " << round;
    // A run may not give more events than it was fed bytes, which limits how far short input can
    // grow.
    ASSERT_LE(events.size(), total) << "round " << round;
    std::vector<uint8_t> out;
    // The bytes are not compared with anything; the point is that the mapper gets through whatever
    // events the decoder can make of noise.
    for (const TermEvent& e : events) mapper.map(e, out);
  }
}

// A sequence that never ends is held only up to the bound, then dropped as
// noise (what follows is read afresh); the keys after it come through.
TEST(KeyDecoder, AnEndlessSequenceIsHeldOnlyUpToTheBound) {
  KeyDecoder d;
  std::vector<TermEvent> got;
  d.feed("\x1b[", got);
  // Together with the opening ESC [ this comes to 202 bytes of parameters without a final byte.
  for (int i = 0; i < 100; ++i) {
    d.feed("1;", got);
    ASSERT_LE(d.pending_bytes(), KeyDecoder::kMaxPending) << "after " << i << " pieces";
  }
  d.feed("a", got);
  d.flush(got);
  EXPECT_FALSE(d.has_pending());
  ASSERT_FALSE(got.empty());
  // Only the last event is checked. After the drop the remaining digits and semicolons are read
  // afresh and may come out as keys of their own.
  EXPECT_EQ(got.back(), key(kA));
}

// A string reply longer than the bound is skipped to its end: none of it is
// typed, and the key after it comes through.
TEST(KeyDecoder, ALongStringReplyIsSkippedToItsEnd) {
  KeyDecoder d;
  std::vector<TermEvent> got;
  // The > after ESC P is what marks this as a reply; with another character there it could be
  // Alt-P followed by typing.
  d.feed("\x1bP>|", got);
  for (int i = 0; i < 100; ++i) {
    d.feed("long name ", got);
    ASSERT_LE(d.pending_bytes(), KeyDecoder::kMaxPending) << "after " << i << " pieces";
  }
  // The two bytes of the end mark come in separate reads, so the decoder has to remember the ESC
  // while it skips.
  d.feed("\x1b", got);
  d.feed("\\a", got);
  // Compared whole, unlike the endless sequence above: no part of the 1000 skipped bytes may
  // appear as a key.
  EXPECT_EQ(got, std::vector<TermEvent>{key(kA)});
  EXPECT_FALSE(d.has_pending());
}

struct MapCase {
  const char* what;
  std::string bytes;
  bool kitty_events;
  // Scan codes as a PC keyboard sends them: a release is the press plus 0x80, so 0x1E down is 0x9E
  // up, and 0xE0 comes before both the press and the release of an extended key.
  std::vector<uint8_t> expected;
};

// The mapper makes up what the terminal leaves out. A legacy "A" becomes Shift down, A down, A up,
// Shift up. The é is typed as Alt with 1, 3, 0 on the keypad, its number in code page 437. If
// Shift went down but the next key comes without it, 0xAA is sent first to let it go.
TEST(KeyMapper, MakesPcKeyboardBytes) {
  // Locks are brought into step by a tap before the key. In "57400;129", 129 is 1 plus 128 for Num
  // Lock, so 0x45 0xC5 precede the keypad's 0x4F. When Caps Lock itself was pressed, the PC has
  // already changed with it, and the following a needs no second tap.
  const MapCase cases[] = {
      {"legacy capital: Shift around the key", "A", false, {0x2A, 0x1E, 0x9E, 0xAA}},
      {"legacy Ctrl-C is Ctrl-Break", "\x03", false, {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
      {"legacy Alt-Up", "\x1b\x1b[A", false, {0x38, 0xE0, 0x48, 0xE0, 0xC8, 0xB8}},
      {"é by Alt and 1 3 0 on the keypad",
       "\xc3\xa9",
       false,
       {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x52, 0xD2, 0xB8}},
      {"kitty Shift, a, releases",
       "\x1b[57441;2u\x1b[97;2u\x1b[97;2:3u\x1b[57441;1:3u",
       true,
       {0x2A, 0x1E, 0x9E, 0xAA}},
      {"kitty Ctrl-C",
       "\x1b[57442;5u\x1b[99;5u\x1b[99;5:3u\x1b[57442;1:3u",
       true,
       {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
      {"kitty repeat sends the make again", "\x1b[97u\x1b[97;1:2u\x1b[97;1:3u", true, {0x1E, 0x1E, 0x9E}},
      {"kitty Caps Lock alone", "\x1b[57358u\x1b[57358;65:3u", true, {0x3A, 0xBA}},
      {"kitty key with Shift the PC missed", "\x1b[97;2u", true, {0x2A, 0x1E}},
      {"kitty Shift the terminal no longer reports", "\x1b[57441;2u\x1b[98u", true, {0x2A, 0xAA, 0x30}},
      {"kitty right Shift the terminal no longer reports", "\x1b[57447;2u\x1b[98u", true, {0x36, 0xB6, 0x30}},
      {"kitty right Ctrl the terminal no longer reports",
       "\x1b[57448;5u\x1b[98u",
       true,
       {0xE0, 0x1D, 0xE0, 0x9D, 0x30}},
      {"kitty right Alt down and up", "\x1b[57449;3u\x1b[57449;1:3u", true, {0xE0, 0x38, 0xE0, 0xB8}},
      {"win32 Right Ctrl and grey Del",
       "\x1b[17;29;0;1;268;1_\x1b[46;83;0;1;268;1_",
       false,
       {0xE0, 0x1D, 0xE0, 0x53}},
      {"win32 repeat count", "\x1b[65;30;97;1;0;3_", false, {0x1E, 0x1E, 0x1E}},
      {"kitty text lets go of the held Shift",
       "\x1b[57441;2u\x1b[50;2;34u\x1b[97;2u",
       true,
       {0x2A, 0xAA, 0x2A, 0x28, 0xA8, 0xAA, 0x2A, 0x1E}},
      // The PC's locks follow the terminal's, so a host Num Lock gives digits.
      {"kitty keypad 1 with host Num Lock on", "\x1b[57400;129u", true, {0x45, 0xC5, 0x4F}},
      {"win32 letter with host Caps Lock on", "\x1b[65;30;65;1;128;1_", false, {0x3A, 0xBA, 0x1E}},
      {"pasted capital and line end", "\x1b[200~A\n\x1b[201~", false, {0x2A, 0x1E, 0x9E, 0xAA, 0x1C, 0x9C}},
      {"kitty paste lets go of the held Ctrl",
       "\x1b[57442;5u\x1b[200~a\x1b[201~",
       true,
       {0x1D, 0x9D, 0x1E, 0x9E}},
      {"Caps Lock pressed keeps the PC in step",
       "\x1b[57358;65u\x1b[57358;65:3u\x1b[97;65u",
       true,
       {0x3A, 0xBA, 0x1E}},
  };
  for (const MapCase& c : cases) {
    PC_CASE(c.what, c.bytes, c.kitty_events);
    KeyDecoder d;
    // New for each case, because the mapper remembers held modifiers and lock states between
    // events; a Shift left down by one case would add a release to the next.
    KeyMapper mapper;
    d.set_kitty_events(c.kitty_events);
    std::vector<TermEvent> events;
    d.feed(c.bytes, events);
    std::vector<uint8_t> got;
    // One mapper takes the events in order, which is what lets a case show a held Shift being
    // released for a text character and pressed again for the next key.
    for (const TermEvent& e : events) mapper.map(e, got);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace pc
