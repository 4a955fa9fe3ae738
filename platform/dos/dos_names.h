#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// DOS file names: the NAME.EXT form, its wildcards and the short aliases that
// host names get when they do not fit it. Pure functions, no I/O.

// A character DOS accepts in a file name (letters are taken in either case).
bool is_dos_name_char(unsigned char c);

// Letters a-z become A-Z, every other byte stays.
std::string dos_upper(std::string_view text);

// True when `name` already is a DOS name: 1-8 name characters, optionally a "."
// and 1-3 extension characters, all valid (letters in either case). "." and ".."
// are not names; the directory search treats them apart.
bool fits_dos_name(std::string_view name);

// Whether `name` (NAME.EXT, or "." / "..") matches the DOS search `pattern`.
// Both are laid out in the 8+3 blank-padded form the system matches on: "*" fills
// the rest of its part with "?", "?" matches any character and the padding, so
// "*" alone matches only names without an extension, "*.*" every name, and
// "A?" both "A" and "AB". Case does not matter. Characters after a "*" in the
// same part are ignored, as DOS ignores them.
bool match_dos_wildcard(std::string_view pattern, std::string_view name);

// True when the pattern holds "*" or "?".
bool has_wildcards(std::string_view pattern);

// The DOS names of the entries of one host directory, given in listing order.
// Names that fit keep their upper-cased form; the others, and later entries whose
// upper-cased name is already taken, get an alias: the first six valid characters
// of the name before the last "." upper-cased, "~" and a number counting up from
// 1 until the alias is free, then the first three valid characters of the
// extension. Aliases depend only on the order given, so the same listing always
// gives the same aliases.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names);

}  // namespace pc

namespace pc {
// The 11-character blank-padded 8+3 form of a name or pattern ("*" expanded).
std::string dos_fcb_form(std::string_view text);
}  // namespace pc
