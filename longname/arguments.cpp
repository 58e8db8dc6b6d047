// Command-line arguments with quoted long names. One scan finds where each argument's text
// begins and leaves the quotes open there on the shared stack; the argument's text then
// goes on from that state, dropping every quote character.
#include "longname/arguments.h"

#include "longname/path_conversion.h"
#include "longname/redirect.h"
#include "platform/pc/machine.h"
#include "runtime/program_prefix.h"
#include "runtime/runtime.h"

namespace longname {

using runtime::LString;
namespace slot = runtime::slot;

Arguments::Arguments(runtime::Runtime& runtime, Redirect& redirect, PathConversion& paths)
    : runtime_(runtime), redirect_(redirect), paths_(paths) {
  quote_chars.set('"');
}

void Arguments::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<slot::arg_count>() = [this]() { return ArgCount(); };
  long_versions.at<slot::arg_string>() = [this](int16_t n) { return ArgString(n); };
}

LString Arguments::command_tail() const {
  return LString(runtime::command_tail(runtime_.machine().memory(), redirect_.command_line));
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
  return runtime::program_path(runtime_.machine());
}

char Arguments::innermost_quote() const { return open_quotes[open_quotes.size()]; }

void Arguments::pop_quote() { open_quotes.truncate(open_quotes.size() - 1); }

}  // namespace longname
