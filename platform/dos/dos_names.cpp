/*
 * Reduces names and search patterns to eleven upper-cased characters, so that matching becomes a
 * comparison position by position, and gives the names of one host listing distinct DOS names.
 * to_fcb lays out that form through fill_field, for match_dos_wildcard and dos_fcb_form alike.
 * assign_dos_names first serves the names that pass fits_dos_name and then asks make_alias for the
 * rest. Nothing is kept between calls, so an alias has meaning only within the listing it was made
 * from.
 */
#include "platform/dos/dos_names.h"

#include <array>
#include <set>

namespace pc {

namespace {

// The 8+3 blank-padded form of a name or a pattern: eleven characters.
using Fcb = std::array<char, 11>;

// Writes just the characters that are there and drops those past the width; the blanks behind a
// short part must already be in the field, which is why to_fcb fills it first.
void fill_field(std::string_view part, char* field, size_t width) {
  size_t i = 0;
  for (char c : part) {
    if (i == width) break;
    if (c == '*') {
      while (i < width) field[i++] = '?';
      break;
    }
    field[i++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
}

Fcb to_fcb(std::string_view text) {
  Fcb fcb;
  fcb.fill(' ');
  // Split at the dot, "." would leave both fields blank; kept whole in the name field, it matches
  // as a name of its own.
  if (text == "." || text == "..") {
    fill_field(text, fcb.data(), 8);
    return fcb;
  }
  size_t dot = text.find('.');
  fill_field(text.substr(0, dot), fcb.data(), 8);
  if (dot != std::string_view::npos) fill_field(text.substr(dot + 1), fcb.data() + 8, 3);
  return fcb;
}

std::string valid_upper(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text) {
    // The limit counts characters kept, not characters read: with a limit of 6, "my long name"
    // gives "MYLONG".
    if (out.size() == limit) break;
    auto u = static_cast<unsigned char>(c);
    if (is_dos_name_char(u)) out.push_back(static_cast<char>(u >= 'a' && u <= 'z' ? u - 32 : u));
  }
  return out;
}

// GCC 12 takes the copy inside std::string's insert at the front for one that
// may overlap (-Wrestrict, a false positive of its optimiser); it is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string make_alias(std::string_view host, int number) {
  std::string_view stem = host;
  std::string_view ext;
  // Leading dots belong to the name (".profile"), not to an extension.
  size_t first = host.find_first_not_of('.');
  size_t dot = host.rfind('.');
  // The last dot splits here, unlike in to_fcb: "a.tar.gz" has the stem "a.tar" and becomes
  // "ATAR~1.GZ".
  if (dot != std::string_view::npos && first != std::string_view::npos && dot > first) {
    stem = host.substr(0, dot);
    ext = host.substr(dot + 1);
  }
  std::string tail = "~" + std::to_string(number);
  // The tail counts towards the eight characters, so "~1" leaves six for the base and "~10" only
  // five.
  std::string base = valid_upper(stem, 8 - tail.size());
  if (base.empty()) base = "_";
  std::string alias = base + tail;
  std::string e = valid_upper(ext, 3);
  if (!e.empty()) alias += "." + e;
  return alias;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

bool is_dos_name_char(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~";
  return kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string dos_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

bool fits_dos_name(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : stem)
    if (!is_dos_name_char(static_cast<unsigned char>(c))) return false;
  for (char c : ext)
    if (!is_dos_name_char(static_cast<unsigned char>(c))) return false;
  return true;
}

bool has_wildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

bool match_dos_wildcard(std::string_view pattern, std::string_view name) {
  Fcb p = to_fcb(pattern);
  Fcb n = to_fcb(name);
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
  std::vector<std::string> names(host_names.size());
  std::set<std::string> taken;
  // Names that fit come first in claiming their own form, so an alias never
  // takes the name of a file that has it by right.
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!fits_dos_name(host_names[i])) continue;
    std::string upper = dos_upper(host_names[i]);
    // Of "Readme" and "README" the first in the listing claims the name; the other keeps an empty
    // string, which marks it for the alias pass below.
    if (taken.insert(upper).second) names[i] = upper;
  }
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!names[i].empty()) continue;
    for (int number = 1;; ++number) {
      std::string alias = make_alias(host_names[i], number);
      if (taken.insert(alias).second) {
        names[i] = alias;
        break;
      }
    }
  }
  return names;
}

}  // namespace pc

namespace pc {
std::string dos_fcb_form(std::string_view text) {
  Fcb fcb = to_fcb(text);
  return std::string(fcb.begin(), fcb.end());
}
}  // namespace pc
