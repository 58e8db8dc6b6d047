// Command-line arguments with quoted long names. One scan finds where each argument's text
// begins and leaves the quotes open there on the shared stack; the argument's text then
// goes on from that state, dropping every quote character.
#include "longname/arguments.h"

#include <algorithm>

#include "longname/path_conversion.h"
#include "longname/redirect.h"
#include "platform/machine.h"
#include "runtime/runtime.h"

namespace longname {

using runtime::LString;
namespace slot = runtime::slot;

namespace {

constexpr platform::FarPtr environment_segment_at{platform::psp_segment, 0x2C};
// The prefix has room for a length byte and 127 characters behind offset 80h.
constexpr uint8_t longest_tail = 127;
// DOS keeps an environment block within 32 KiB; one without its closing empty string is
// not read past that.
constexpr uint16_t environment_limit = 0x8000;

}  // namespace

Arguments::Arguments(runtime::Runtime& runtime, Redirect& redirect, PathConversion& paths)
    : runtime_(runtime), redirect_(redirect), paths_(paths) {
  quote_chars.set('"');
}

void Arguments::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<slot::arg_count>() = [this]() { return ArgCount(); };
  long_versions.at<slot::arg_string>() = [this](int16_t n) { return ArgString(n); };
}

LString Arguments::command_tail() const {
  const auto& memory = runtime_.machine().memory();
  const uint8_t length = std::min(memory.read8(redirect_.command_line), longest_tail);
  LString tail;
  for (uint8_t i = 1; i <= length; ++i) {
    tail += static_cast<char>(memory.read8(redirect_.command_line + i));
  }
  return tail;
}

bool Arguments::is_quote(char c) const { return quote_chars.test(static_cast<uint8_t>(c)); }

uint16_t Arguments::scan(int16_t n, uint16_t& count) {
  const LString tail = command_tail();
  const size_t length = tail.size();
  size_t i = 1;
  count = 0;
  while (i <= length) {
    open_quotes = {};
    while (i <= length && tail[i] == ' ') ++i;
    bool first_run = true;
    // One word: runs of opening quotes, each followed by its quoted part and the
    // unquoted rest up to the next blank or opening quote.
    while (true) {
      while (i <= length && is_quote(tail[i])) open_quotes += tail[i++];
      // A word whose first opening run reaches the end of the tail is no argument.
      if (first_run && i <= length) {
        ++count;
        if (count == n) return static_cast<uint16_t>(i);
      }
      first_run = false;
      while (!open_quotes.empty() && i <= length) {
        if (tail[i] == innermost_quote()) pop_quote();
        ++i;
      }
      while (i <= length && tail[i] != ' ' && !is_quote(tail[i])) ++i;
      if (i > length || tail[i] == ' ') break;
    }
  }
  return 0;
}

uint16_t Arguments::ArgCount() {
  uint16_t count = 0;
  scan(0, count);
  return count;
}

uint16_t Arguments::arg_start(int16_t n) {
  uint16_t count = 0;
  return scan(n, count);
}

LString Arguments::ArgString(int16_t n) {
  if (n == 0) return paths_.LongPathName(read_program_path());
  size_t i = arg_start(n);
  if (i == 0) return {};
  const LString tail = command_tail();
  const size_t length = tail.size();
  LString result;
  while (true) {
    // The quoted part: the closing quote is dropped, and so is any other quote character.
    while (!open_quotes.empty() && i <= length) {
      if (tail[i] == innermost_quote()) {
        pop_quote();
      } else if (!is_quote(tail[i])) {
        result += tail[i];
      }
      ++i;
    }
    while (i <= length && tail[i] != ' ' && !is_quote(tail[i])) result += tail[i++];
    if (i > length || tail[i] == ' ') return result;
    while (i <= length && is_quote(tail[i])) open_quotes += tail[i++];
  }
}

LString Arguments::read_program_path() {
  // The block's strings end with an empty one; a 16-bit word, then the path, follow it.
  const auto& memory = runtime_.machine().memory();
  platform::FarPtr at{memory.read16(environment_segment_at), 0};
  while (at.offset < environment_limit && memory.read8(at) != 0) {
    while (at.offset < environment_limit && memory.read8(at) != 0) ++at.offset;
    ++at.offset;
  }
  if (at.offset >= environment_limit) return {};
  return LString(memory.read_string(at + 3, LString::capacity));
}

char Arguments::innermost_quote() const { return open_quotes[open_quotes.size()]; }

void Arguments::pop_quote() { open_quotes.truncate(open_quotes.size() - 1); }

}  // namespace longname
