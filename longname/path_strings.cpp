#include "longname/path_strings.h"

#include <algorithm>

#include <cstring>
#include <type_traits>

#include "runtime/up_case.h"

namespace longname {

using runtime::LString;

LString from_zero_terminated(const char* text) {
  return LString(std::string_view(text, strnlen(text, LString::capacity)));
}

void to_zero_terminated(const LString& text, char* destination) {
  std::memmove(destination, text.view().data(), text.size());
  destination[text.size()] = '\0';
}

char* to_zero_terminated(LString& text) {
  // The string is its length byte followed by its characters, so the characters move one
  // byte down over the length byte; the zero lands where the last character was.
  static_assert(std::is_standard_layout_v<LString> && std::is_trivially_copyable_v<LString>);
  const size_t length = text.size();
  char* start = reinterpret_cast<char*>(&text);
  std::memmove(start, text.view().data(), length);
  start[length] = '\0';
  return start;
}

LString upper_case(const LString& text) {
  LString result = text;
  for (size_t i = 1; i <= result.size(); ++i) result[i] = runtime::UpCase(result[i]);
  return result;
}

LString with_trailing_backslash(const LString& path) {
  // A full string has no room for the backslash and is given back as it is.
  if (!path.empty() && path[path.size()] == '\\') return path;
  return path + "\\";
}

namespace {

bool is_short_name_char(char c) {
  const auto code = static_cast<uint8_t>(c);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || code >= 0x80) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool is_short_part(std::string_view part, size_t width) {
  return !part.empty() && part.size() <= width && std::all_of(part.begin(), part.end(), is_short_name_char);
}

}  // namespace

bool is_short_name(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return is_short_part(name, 8);
  return is_short_part(name.substr(0, dot), 8) && is_short_part(name.substr(dot + 1), 3);
}

}  // namespace longname
