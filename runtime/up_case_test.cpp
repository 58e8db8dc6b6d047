// UpCase against the standard library's upper case in the classic "C" locale, code by code:
// the same answer for each of the 256, and every code from 80h unchanged.
#include "runtime/up_case.h"

#include <gtest/gtest.h>

#include <locale>

namespace runtime {
namespace up_case_test {
namespace {

TEST(UpCase, AnswersAsTheClassicLocaleForEveryCodeAndLeavesThoseFrom80hAlone) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    EXPECT_EQ(UpCase(c), std::toupper(c, std::locale::classic())) << code;
  }
  for (int code = 0x80; code < 256; ++code) EXPECT_EQ(UpCase(static_cast<char>(code)), static_cast<char>(code)) << code;
  EXPECT_EQ(UpCase('a'), 'A');
  EXPECT_EQ(UpCase('z'), 'Z');
}

}  // namespace
}  // namespace up_case_test
}  // namespace runtime
