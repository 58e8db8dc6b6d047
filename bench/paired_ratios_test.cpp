/*
 * Runs a table of ratio lists through summarise_ratios and compares the overall median and both
 * block extremes with values worked out by hand.
 */
#include "bench/paired_ratios.h"

#include <gtest/gtest.h>

#include <vector>

namespace paired_ratios_test {
namespace {

struct Case {
  const char* name;
  std::vector<double> ratios;
  int blocks;
  bench::RatioSummary expected;
};

TEST(PairedRatios, GiveTheMedianAndTheLeastAndGreatestMedianOfTheBlocks) {
  // The unequal case splits into {3, 1}, {2, 9} and {8, 7, 4}, with medians 2, 5.5 and 7, while
  // all seven together give 4.
  const Case cases[] = {
      {"even blocks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, {5.5, 1.5, 9.5}},
      // Pairs in the order they ran: the late block shows a machine that got slower.
      {"a late slow block", {1.0, 1.1, 1.0, 1.1, 2.0, 2.2}, 3, {1.1, 1.05, 2.1}},
      {"blocks of unequal sizes", {3, 1, 2, 9, 8, 7, 4}, 3, {4, 2, 7}},
      {"fewer ratios than blocks", {2, 4}, 10, {3, 2, 4}},
      {"one ratio", {1.2}, 10, {1.2, 1.2, 1.2}},
      {"no ratio", {}, 10, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const bench::RatioSummary summary = bench::summarise_ratios(c.ratios, c.blocks);
    // These checks don't stop the test, so the name tells which case failed.
    EXPECT_DOUBLE_EQ(summary.median, c.expected.median) << c.name;
    EXPECT_DOUBLE_EQ(summary.lowest_block, c.expected.lowest_block) << c.name;
    EXPECT_DOUBLE_EQ(summary.highest_block, c.expected.highest_block) << c.name;
  }
}

}  // namespace
}  // namespace paired_ratios_test
