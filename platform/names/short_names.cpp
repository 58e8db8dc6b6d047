// The 8.3 names of a long-name FAT volume: legality, numeric-tail aliases, the classic
// functions' parse of a name and the directory search's wildcard match.
#include "platform/names/short_names.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform::names::short_names {
namespace {

constexpr size_t name_width = 8;
constexpr size_t extension_width = 3;

bool is_dot_entry(std::string_view name) { return name == "." || name == ".."; }


bool is_valid_char(char c) {
  const auto u = static_cast<uint8_t>(upper_letter(c));
  if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u >= 0x80) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(u)) !=
         std::string_view::npos;
}

std::string upper_cased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_letter(c);
  return out;
}

// A name and an extension split at the first dot, as the 8.3 fields hold them.
struct Parts {
  std::string_view name, extension;
};

Parts split_at_first_dot(std::string_view text) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

std::string joined(std::string_view name, std::string_view extension) {
  std::string out(name);
  if (!extension.empty()) out.append(".").append(extension);
  return out;
}

bool is_valid_part(std::string_view part, size_t width) {
  if (part.empty() || part.size() > width) return false;
  for (const char c : part) {
    if (!is_valid_char(c)) return false;
  }
  return true;
}

// A piece of a long name as an alias holds it: blanks and dots dropped, other invalid
// characters turned into "_", upper-cased, at most `width` characters.
std::string alias_part(std::string_view text, size_t width) {
  std::string out;
  for (const char c : text) {
    if (out.size() == width) break;
    if (c == ' ' || c == '.') continue;
    out.push_back(is_valid_char(c) ? upper_letter(c) : '_');
  }
  return out;
}

// The part of a long name that an alias keeps: the name and the extension behind the last
// dot, leading dots not counted as one.
Parts alias_basis(std::string_view long_name) {
  const size_t first = long_name.find_first_not_of('.');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = long_name.substr(first);
  const size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return {rest, {}};
  return {rest.substr(0, dot), rest.substr(dot + 1)};
}

// Blanks at the end of a field are the padding of the 8.3 form, not part of the name.
std::string_view without_padding(std::string_view part) {
  const size_t end = part.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : part.substr(0, end + 1);
}

// One field of the search, both sides read as blank-padded to the field's width: "?"
// matches any character there, the blank padding included, and "*" the rest of the field.
bool field_matches(std::string_view pattern, std::string_view name) {
  const size_t width = std::max(pattern.size(), name.size());
  for (size_t i = 0; i < width; ++i) {
    const char p = i < pattern.size() ? pattern[i] : ' ';
    if (p == '*') return true;
    if (p == '?') continue;
    if (p != (i < name.size() ? name[i] : ' ')) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> as_short_name(std::string_view name) {
  const Parts parts = split_at_first_dot(name);
  const bool has_dot = parts.name.size() < name.size();
  if (!is_valid_part(parts.name, name_width)) return std::nullopt;
  if (has_dot && !is_valid_part(parts.extension, extension_width)) return std::nullopt;
  return upper_cased(name);
}

std::string alias(std::string_view long_name, uint32_t n) {
  std::string tail = "~";
  tail += std::to_string(n);
  const size_t room = tail.size() < name_width ? name_width - tail.size() : 0;
  const Parts basis = alias_basis(long_name);
  return joined(alias_part(basis.name, room) + tail, alias_part(basis.extension, extension_width));
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper_letter(x) == upper_letter(y); });
}

bool has_alias_form(std::string_view name) {
  const std::string_view part = split_at_first_dot(name).name;
  const size_t tilde = part.find_last_not_of("0123456789");
  return tilde != std::string_view::npos && part[tilde] == '~' && tilde + 1 < part.size();
}

std::vector<std::string> assign(const std::vector<std::string>& names, const std::vector<std::string>& lossy) {
  std::vector<std::string> all = names;
  all.insert(all.end(), lossy.begin(), lossy.end());
  std::vector<std::string> result(all.size());
  std::set<std::string> taken;
  // Valid short names go first, so no alias can take the name of a later entry. A lossy
  // name is not the host name's own form, even when it reads as a valid short name.
  for (size_t i = 0; i < names.size(); ++i) {
    std::optional<std::string> short_name =
        is_dot_entry(names[i]) ? names[i] : as_short_name(names[i]);
    if (short_name && taken.insert(*short_name).second) result[i] = std::move(*short_name);
  }
  // Names whose aliases share the first six characters and the extension share one
  // sequence of tails; remembering where each sequence stands keeps a directory of many
  // such names from being searched from ~1 again for every one of them.
  std::map<std::string, uint32_t> next_tail;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!result[i].empty()) continue;
    uint32_t& n = next_tail.try_emplace(alias(all[i], 0), 1).first->second;
    while (taken.count(alias(all[i], n)) != 0) ++n;
    result[i] = alias(all[i], n);
    taken.insert(result[i]);
  }
  return result;
}

std::string parse_classic(std::string_view component) {
  if (is_dot_entry(component)) return std::string(component);
  const Parts parts = split_at_first_dot(component);
  return upper_cased(joined(without_padding(parts.name.substr(0, name_width)),
                            without_padding(parts.extension.substr(0, extension_width))));
}

bool matches(std::string_view pattern, std::string_view short_name) {
  const Parts p = split_at_first_dot(pattern);
  const Parts s = split_at_first_dot(short_name);
  // A pattern with a star and no dot, "*" above all, reaches into the extension as well.
  const bool any_extension = p.name.size() == pattern.size() &&
                             p.name.find('*') != std::string_view::npos;
  return field_matches(p.name, s.name) &&
         (any_extension || field_matches(p.extension, s.extension));
}

char upper_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace platform::names::short_names
