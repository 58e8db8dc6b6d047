// The ratios of paired runs, each of two programs run one after the other, summarised by
// their median, and their spread by the medians of consecutive blocks of pairs: a change of
// the machine's load falls on both runs of a pair, and a block that differs shows it.
#pragma once
#include <vector>

namespace bench {

struct RatioSummary {
  double median = 0;
  double lowest_block = 0;   // the least of the blocks' medians
  double highest_block = 0;  // the greatest
};

double median(std::vector<double> values);

// The ratios in the order of their pairs, in `blocks` blocks of as near equal sizes as they
// allow (fewer when there are fewer ratios); all zero when there are none.
RatioSummary summarise_ratios(const std::vector<double>& ratios, int blocks);

}  // namespace bench
