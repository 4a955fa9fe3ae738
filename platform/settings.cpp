/*
 * Turns the PC_ environment variables into a Settings value, starting from the defaults in the
 * struct. read_settings_from_environment picks the PC_ entries out of the process environment and
 * hands them to read_settings, which parses them one by one. Bad input does not stop the loop: the
 * first message is kept in the result and the remaining entries are still read. The settings may
 * then be partly filled in, so a caller has to look at `error` before using them, as
 * ProgramSession::start does.
 */
#include "platform/settings.h"

#include <cstring>

#include "platform/input/escaped_text.h"

extern char** environ;  // NOLINT: the process environment

namespace pc {

namespace {
// Used only for the message about an unknown name. A new setting needs both its own branch in
// read_settings and an entry here.
constexpr const char* kKnown[] = {"PC_FRONTEND", "PC_KEYS",    "PC_SCREEN_OUT", "PC_ADAPTER",
                                  "PC_SPEED",    "PC_PRINTER", "PC_CODEPAGE",   "PC_TERMINAL_GRAPHICS"};

}  // namespace

SettingsResult read_settings(const std::vector<std::string>& environment) {
  SettingsResult result;
  Settings& s = result.settings;
  auto fail = [&](std::string message) {
    // Later failures are dropped, so the error stays a single line about the first bad entry.
    if (result.error.empty()) result.error = std::move(message);
  };
  // C: is the host's root unless mapped.
  s.dos.drives[2] = "/";
  for (const std::string& entry : environment) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (entry.rfind("PC_", 0) != 0) continue;
    size_t eq = entry.find('=');
    std::string name = entry.substr(0, eq);
    // The first '=' splits the entry, so a value may itself contain '='. An entry without one is
    // taken as a name with an empty value.
    std::string value = eq == std::string::npos ? std::string{} : entry.substr(eq + 1);
    // What the messages echo, on one line whatever the variable holds.
    const std::string shown_name = escaped_text(name);
    const std::string shown_value = escaped_text(value);
    if (name == "PC_FRONTEND") {
      if (value == "terminal")
        s.frontend = FrontEndKind::terminal;
      else if (value == "headless")
        s.frontend = FrontEndKind::headless;
      else if (value == "sdl")
        s.frontend = FrontEndKind::sdl;
      else
        fail("PC_FRONTEND: unknown value '" + shown_value + "' (terminal, headless or sdl)");
    } else if (name == "PC_KEYS") {
      // Two kinds of failure are kept apart: `why` says that the file could not be read, `error`
      // gives the position of a mistake in the script. Either way `s.keys` stays as it was.
      std::optional<ScriptError> error;
      KeyScript script;
      if (!value.empty() && value[0] == '@') {
        // Streamed from the file as it plays; checked through once now.
        std::string why;
        script = KeyScript::from_file(value.substr(1), why, error);
        if (!why.empty()) {
          fail("PC_KEYS: cannot read the key script file '" + escaped_text(value.substr(1)) + "': " + why);
          continue;
        }
      } else {
        script = KeyScript::from_text(value, error);
      }
      if (error) {
        fail("PC_KEYS: at position " + std::to_string(error->position) + ": " + error->message);
        continue;
      }
      s.keys = std::move(script);
    } else if (name == "PC_SCREEN_OUT") {
      // The path is not tried here; a failure to write it is reported by ProgramSession::finish at
      // the end of the run.
      s.screen_out = value;
    } else if (name == "PC_ADAPTER") {
      if (auto a = parse_adapter(value))
        s.adapter = *a;
      else
        fail("PC_ADAPTER: unknown value '" + shown_value + "' (vga, ega, cga or mda)");
    } else if (name == "PC_SPEED") {
      if (value == "pc")
        s.paced = true;
      else if (value == "max")
        s.paced = false;
      else
        fail("PC_SPEED: unknown value '" + shown_value + "' (pc or max)");
    } else if (name == "PC_TERMINAL_GRAPHICS") {
      if (auto how = parse_terminal_graphics(value))
        s.terminal_graphics = *how;
      else
        fail("PC_TERMINAL_GRAPHICS: unknown value '" + shown_value + "' (" +
             std::string(kTerminalGraphicsNames) + ")");
    } else if (name == "PC_PRINTER") {
      s.dos.printer = value;
    } else if (name == "PC_CODEPAGE") {
      if (value == "utf8")
        s.dos.raw_codepage = false;
      else if (value == "cp437")
        s.dos.raw_codepage = true;
      else
        fail("PC_CODEPAGE: unknown value '" + shown_value + "' (utf8 or cp437)");
    } else if (name.size() == 10 && name.rfind("PC_DRIVE_", 0) == 0 && name[9] >= 'A' && name[9] <= 'Z') {
      // The prefix takes 9 characters, so the letter is name[9]: PC_DRIVE_D sets drives[3], and
      // PC_DRIVE_C replaces the "/" set above. A lower-case letter or a longer name ends up as an
      // unknown setting.
      if (value.empty())
        fail(shown_name + ": needs a host directory");
      else
        s.dos.drives[static_cast<size_t>(name[9] - 'A')] = value;
    } else {
      std::string known;
      for (const char* k : kKnown) known += std::string(known.empty() ? "" : ", ") + k;
      fail(shown_name + ": unknown setting (known: " + known + ", PC_DRIVE_A to PC_DRIVE_Z)");
    }
  }
  return result;
}

SettingsResult read_settings_from_environment() {
  // Only the platform's own variables are copied: read_settings looks at no
  // other, and a start need not copy the whole environment.
  std::vector<std::string> environment;
  // The array ends with a null pointer, and `environ` itself can be null once the environment has
  // been cleared.
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "PC_", 3) == 0) environment.emplace_back(*e);
  return read_settings(environment);
}

}  // namespace pc
