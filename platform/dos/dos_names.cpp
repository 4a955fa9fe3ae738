#include "platform/dos/dos_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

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
    if (out.size() == limit) break;
    auto u = static_cast<unsigned char>(c);
    if (is_dos_name_char(u)) out.push_back(static_cast<char>(u >= 'a' && u <= 'z' ? u - 32 : u));
  }
  return out;
}

// What an alias is made of, taken once from a host name: the valid characters
// of the part before the last dot, upper-cased, and the first three of the
// extension. Leading dots belong to the name (".profile"), not to an extension.
struct AliasParts {
  std::string stem;  // at most six characters: no alias keeps more
  std::string ext;   // at most three
};

AliasParts alias_parts(std::string_view host) {
  std::string_view stem = host;
  std::string_view ext;
  size_t first = host.find_first_not_of('.');
  size_t dot = host.rfind('.');
  if (dot != std::string_view::npos && first != std::string_view::npos && dot > first) {
    stem = host.substr(0, dot);
    ext = host.substr(dot + 1);
  }
  return {valid_upper(stem, 6), valid_upper(ext, 3)};
}

// The alias with `number`: as many characters of the stem as leave room for
// "~" and the number within eight ("_" when none are left), then the extension.
std::string make_alias(const AliasParts& parts, int number) {
  char tail[16] = {'~'};
  auto tail_size = static_cast<size_t>(std::to_chars(tail + 1, tail + sizeof tail, number).ptr - tail);
  size_t room = tail_size < 8 ? 8 - tail_size : 0;
  char alias[32];
  size_t size = std::min(room, parts.stem.size());
  std::memcpy(alias, parts.stem.data(), size);
  if (size == 0) alias[size++] = '_';
  std::memcpy(alias + size, tail, tail_size);
  size += tail_size;
  if (!parts.ext.empty()) {
    alias[size++] = '.';
    std::memcpy(alias + size, parts.ext.data(), parts.ext.size());
    size += parts.ext.size();
  }
  return std::string(alias, size);
}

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
  std::unordered_set<std::string> taken;
  taken.reserve(host_names.size() * 2);
  // Names that fit come first in claiming their own form, so an alias never
  // takes the name of a file that has it by right.
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!fits_dos_name(host_names[i])) continue;
    std::string upper = dos_upper(host_names[i]);
    if (taken.insert(upper).second) names[i] = upper;
  }
  // Each name takes the lowest number whose alias is free. Names with the same
  // stem and extension try the same aliases in the same order, and what is
  // taken stays taken, so the next of them starts after the number the last
  // one took: every alias below it is taken already. That keeps a folder of
  // many names with one prefix linear, and gives the aliases the search from 1
  // would give.
  std::unordered_map<std::string, int> last_number;
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!names[i].empty()) continue;
    AliasParts parts = alias_parts(host_names[i]);
    int& number = last_number[parts.stem + '.' + parts.ext];
    for (;;) {
      std::string alias = make_alias(parts, ++number);
      if (taken.insert(alias).second) {
        names[i] = std::move(alias);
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
