#include "platform/keys/terminal_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

// Every key that bytes arriving in one piece give, up to the end of the input.
std::string keys_from(std::string_view bytes) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  TerminalKeys keys(fds[0]);
  std::string got;
  while (const auto key = keys.next_key()) got.push_back(static_cast<char>(*key));
  ::close(fds[0]);
  return got;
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
  for (const auto& row : rows) EXPECT_EQ(keys_from(row.bytes), row.keys) << row.name;
}

}  // namespace
}  // namespace platform
