#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend/terminal/key_tables.h"
#include "platform/machine/scan_codes.h"

namespace pc {

enum class KeyAction : uint8_t { press, repeat, release };

// One thing the terminal said: a key, a character of text, or a reply to one of
// the front-end's questions.
struct TermEvent {
  enum class Kind : uint8_t {
    key,                // `key` with `mods` and `action`
    text,               // `ch`: a character to type (a pasted line end is '\r', a tab '\t')
    paste_refused,      // a paste over kMaxPaste bytes: nothing of it is typed
    cursor_report,      // `row`, `col` (1-based); only while one was asked for
    kitty_flags,        // `value`: the terminal speaks the kitty keyboard protocol
    device_attributes,  // the DA1 reply, which ends the start-up questions; `attributes`
    mode_report,        // DECRQM: `value` the mode, `row` its setting (0 unknown)
    graphics_reply,     // kitty graphics (APC G): `value` the image id, `text` the message ("OK")
    window_report,      // CSI Ps;h;w t: `value` what (4 text area, 6 cell), `row` height, `col` width
    terminal_version,   // XTVERSION (DCS >|): `text` the terminal's name and version
  };
  Kind kind = Kind::key;
  PcKey key{};
  Modifiers mods{};
  KeyAction action = KeyAction::press;
  // The terminal reports the release of this key itself (kitty with event types,
  // win32-input-mode); otherwise the front-end makes one up right after the press.
  bool reports_release = false;
  uint16_t repeat = 1;
  // Caps Lock and Num Lock as the terminal has them, where the protocol says
  // (kitty with event types, win32-input-mode).
  bool locks_known = false;
  bool caps_lock = false;
  bool num_lock = false;
  char32_t ch = 0;
  int row = 0;
  int col = 0;
  int value = 0;
  std::string text;
  // DA1: the attributes after the terminal's class (4 is sixel graphics).
  std::vector<int> attributes;
  friend bool operator==(const TermEvent&, const TermEvent&) = default;
};

// A control sequence from the terminal (ESC [ ...), split into its parts: the
// private marker (? > < =, or 0), the intermediate byte ($ and the like, or 0),
// the final byte, and the parameters, fields split at ';' and each at ':'
// (a missing number is -1).
struct CsiSequence {
  char prefix = 0;
  char intermediate = 0;
  char final_byte = 0;
  std::vector<std::vector<int>> fields;
  // Field i, part `sub`, or `fallback` where it is missing.
  int number(size_t i, size_t sub, int fallback) const;
};

// Bytes from the terminal in, events out. Pure: no I/O and no clock; the caller
// tells it when the line has been quiet long enough to take a lone ESC as the
// Esc key. Every step consumes at least one byte, and a half-read sequence is
// never held longer than kMaxPending bytes, so no input can make it loop or grow.
//
// Replies that come as strings (kitty's graphics replies ESC _ G ... ESC \, DCS
// replies ESC P > ... ESC \) are read to their end; one longer than the bound is
// skipped to its end, so none of it is typed. ESC _ and ESC P before anything
// else are Alt with the key, as typed.
//
// A bracketed paste (CSI 200~ ... CSI 201~) is text only: its line ends type
// Enter, its tabs Tab, and nothing in it is read as a key sequence. It is typed
// whole when its end arrives, or, past kMaxPaste bytes, not at all. A paste
// whose end mark never comes is ended by the caller after a quiet spell
// (end_unended_paste), so that it cannot swallow the keys after it.
//
// Control sequences are decoded one protocol at a time, each with its own
// table (key_tables.h): the terminal's replies, win32-input-mode, the kitty
// keyboard protocol, modifyOtherKeys, and the legacy keys.
class KeyDecoder {
 public:
  static constexpr size_t kMaxPending = 64;
  static constexpr size_t kMaxPaste = 64 * 1024;

  void feed(std::string_view bytes, std::vector<TermEvent>& out);
  // The line was quiet: whatever waits is taken as typed (ESC alone is Esc).
  // A paste goes on through quiet lines: it ends with its end mark, or by
  // end_unended_paste.
  void flush(std::vector<TermEvent>& out);
  // A paste has waited for its end mark longer than any terminal takes to
  // send one: what came of it is typed as the paste (or refused, past the
  // bound), and bytes held as a possible start of the mark are dropped.
  void end_unended_paste(std::vector<TermEvent>& out);
  // Bytes wait for the escape timeout (never during a paste). A string being
  // skipped waits too: a quiet line ends it.
  bool has_pending() const { return (!pending_.empty() || skip_string_) && !in_paste_; }
  // Bytes of a half-read sequence held back; never more than kMaxPending.
  size_t pending_bytes() const { return pending_.size(); }
  // A paste has begun and its end has not come yet; its text held so far, never
  // more than kMaxPaste bytes.
  bool in_paste() const { return in_paste_; }
  size_t paste_bytes() const { return paste_.size(); }

  // A cursor position report was asked for (CSI 6n); until it arrives, CSI r;c R
  // is taken as one. Otherwise CSI 1;m R is a modified F3.
  void expect_cursor_report() { ++expected_reports_; }
  // Keys in the kitty protocol report their own releases once flags are pushed.
  void set_kitty_events(bool on) { kitty_events_ = on; }
  // The terminal sends Alt with a character by setting its eighth bit (xterm's
  // default, passed on by tmux as a character of Latin-1): a typed U+00A0 to
  // U+00FF is Alt with the ASCII character below it. An Alt that comes as an
  // ESC in front of the key shows that the terminal does not, and switches
  // this off again.
  void set_eight_bit_meta(bool on) { eight_bit_meta_ = on; }
  bool eight_bit_meta() const { return eight_bit_meta_; }

 private:
  enum class Step : uint8_t { done, need_more };
  Step decode_one(std::string_view in, size_t& used, std::vector<TermEvent>& out);
  Step decode_escape(std::string_view in, size_t& used, std::vector<TermEvent>& out);
  void decode_csi(const CsiSequence& csi, std::vector<TermEvent>& out);
  // One protocol each (csi_decoder.cpp).
  void terminal_reply(const CsiSequence& csi, std::vector<TermEvent>& out);
  void window_report(const CsiSequence& csi, std::vector<TermEvent>& out);
  bool cursor_report(const CsiSequence& csi, std::vector<TermEvent>& out);
  void win32_key(const CsiSequence& csi, std::vector<TermEvent>& out);
  void kitty_key(const CsiSequence& csi, std::vector<TermEvent>& out);
  void tilde_key(const CsiSequence& csi, std::vector<TermEvent>& out);
  void modify_other_keys(const CsiSequence& csi, std::vector<TermEvent>& out);
  void legacy_key(const CsiSequence& csi, std::string_view sequence, std::vector<TermEvent>& out);
  TermEvent reported_key(PcKey k, Modifiers mods, const CsiSequence& csi) const;
  void begin_paste();
  void plain_byte(uint8_t byte, bool alt, std::vector<TermEvent>& out);
  Step take_paste(std::string_view in, size_t& used, std::vector<TermEvent>& out);
  Step decode_string(std::string_view in, size_t& used, std::vector<TermEvent>& out);
  Step skip_string(std::string_view in, size_t& used);
  void end_paste(std::vector<TermEvent>& out);

  std::string pending_;
  bool in_paste_ = false;
  std::string paste_;
  bool paste_too_long_ = false;
  bool skip_string_ = false;  // inside a string reply past the bound, until its end
  int expected_reports_ = 0;
  bool kitty_events_ = false;
  bool eight_bit_meta_ = false;
};

}  // namespace pc
