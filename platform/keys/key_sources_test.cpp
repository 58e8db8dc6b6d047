// The two key sources over a pipe: lines piped in, and a terminal's bytes arriving in one
// piece, each handing out every key that its input gives, one at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/keys/line_keys.h"
#include "platform/keys/terminal_keys.h"

namespace platform::keys {
namespace key_sources_test {
namespace {

// Every key that a source reading these bytes gives, up to the end of the input.
template <class Source>
std::string keys_from(std::string_view bytes) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  Source keys(fds[0]);
  std::string got;
  while (const auto key = keys.next_key()) got.push_back(static_cast<char>(*key));
  ::close(fds[0]);
  return got;
}

// A piped answer that the code page cannot hold is refused as it stands, not shortened
// into another name or number: each character without a form and each malformed byte is a
// "?", wherever the line or the input ends.
TEST(LineKeys, WhatTheCodePageCannotHoldIsAQuestionMarkInTheLine) {
  struct Row {
    const char* name;
    std::string bytes, keys;
  };
  const Row rows[] = {
      {"line ends", "a\rb\r\nc\n\nd", "a\rb\rc\r\rd"},
      {"control bytes stay as they are", "a\tb\x7f\x03\n", "a\tb\x7f\x03\r"},
      {"a character without a code page 437 form", "t\xC3\xB8.sid\n", "t?.sid\r"},
      {"bytes that are not UTF-8", "\xff\xfe" "3\n", "??3\r"},
      {"a picture of a control code is no line end", "a♪b\n", "a?b\r"},
      {"a character cut short by the line end", "ab\xC3\r\ncd\n", "ab?\rcd\r"},
      {"a character cut short by the end of the input", "ab\xE2\x82", "ab??"},
  };
  for (const auto& row : rows) EXPECT_EQ(keys_from<LineKeys>(row.bytes), row.keys) << row.name;
}

// One byte can complete two keys, and the source hands out both, one at a time.
TEST(TerminalKeys, EveryKeyOfOneReadInTurn) {
  struct Row {
    const char* name;
    std::string bytes, keys;
  };
  const Row rows[] = {
      {"Esc and the next key", "12\x1b" "3\r", "12\x1b" "3\r"},
      {"a character broken off and the key that broke it", "\xC3" "A\r", "?A\r"},
      {"a character cut short by the end of the input", "ab\xC3", "ab?"},
  };
  for (const auto& row : rows) EXPECT_EQ(keys_from<TerminalKeys>(row.bytes), row.keys) << row.name;
}

}  // namespace
}  // namespace key_sources_test
}  // namespace platform::keys
