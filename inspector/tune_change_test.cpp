// The conversion of the typed tune number, without a machine.
#include "inspector/tune_change.h"

#include <gtest/gtest.h>

#include <climits>

namespace inspector {
namespace tune_change_test {
namespace {

struct Conversion {
  const char* text;
  int32_t value;
};

TEST(TextToNumber, ConvertsEveryFormOrGivesZero) {
  const Conversion cases[] = {
      {"3", 3}, {" 3", 3}, {"   +3", 3}, {"003", 3}, {"$a", 10}, {"$0A", 10}, {"-3", -3},
      {"65539", 65539}, {"0000000000000000000042", 42},
      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"+$7fffffff", INT32_MAX},
      {"$FFFFFFFF", -1}, {"-$FFFFFFFF", 1}, {"-$80000000", INT32_MIN}, {"$0000000001", 1},
      // failures
      {"", 0}, {"   ", 0}, {"3 ", 0}, {"3a", 0}, {"+ 3", 0}, {"$", 0}, {"+", 0}, {"-", 0},
      {"+$", 0}, {"--3", 0}, {"$-1", 0}, {"$g", 0}, {"3\t", 0}, {"\t3", 0},
      {"2147483648", 0}, {"-2147483649", 0}, {"$100000000", 0}, {"99999999999", 0},
      // a set bit pushed out of 32 bits fails: it does not wrap round to the low digits
      {"$100000003", 0},
      // the first and last character of each range of digits, and the characters beside them
      {"9", 9}, {"/", 0}, {":", 0}, {"$9", 9}, {"$/", 0}, {"$:", 0},
      {"$A", 10}, {"$F", 15}, {"$@", 0}, {"$G", 0}, {"$f", 15}, {"$`", 0},
      // leading zeros push no bit out, in either form
      {"$00000000FFFFFFFF", -1}, {"-0002147483648", INT32_MIN},
  };
  for (const Conversion& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tune_change_test
}  // namespace inspector
