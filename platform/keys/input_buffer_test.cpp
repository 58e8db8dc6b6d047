/*
 * Runs InputBuffer over a real pipe and an invalid descriptor to check byte order across refills
 * and how input ends.
 */
#include "platform/keys/input_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace platform::keys {
namespace input_buffer_test {
namespace {

TEST(InputBuffer, GivesEveryByteInOrderAcrossReadsUntilTheInputEnds) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "abcde", 5), 5);
  ::close(fds[1]);
  // The reads give "ab", "cd" and "e"; one more returns 0 because the write end is closed, and
  // that ends the loop.
  InputBuffer input(fds[0], 2);  // smaller than what waits, so it reads three times
  std::string got;
  while (const auto byte = input.next()) got.push_back(static_cast<char>(*byte));
  EXPECT_EQ(got, "abcde");
  EXPECT_FALSE(input.holds_more());
  EXPECT_EQ(input.next(), std::nullopt) << "the end stays";
  ::close(fds[0]);
}

TEST(InputBuffer, AReadErrorIsTheEndOfInput) {
  // Reading descriptor -1 fails with EBADF, which fill() does not retry as it does EINTR.
  InputBuffer input(-1, 8);
  EXPECT_EQ(input.next(), std::nullopt);
}

}  // namespace
}  // namespace input_buffer_test
}  // namespace platform::keys
