/*
 * Cuts the ratios into consecutive blocks, takes each block's median, and reports the median of
 * all ratios beside the least and greatest of those.
 */
#include "bench/paired_ratios.h"

#include <algorithm>
#include <cstddef>

namespace bench {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  if (values.size() % 2 == 1) return values[middle];
  const double above = values[middle];
  // nth_element leaves nothing greater before the middle, so the largest there is the other
  // central value: {2, 4} gives (2 + 4) / 2 = 3.
  return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + above) / 2;
}

RatioSummary summarise_ratios(const std::vector<double>& ratios, int blocks) {
  if (ratios.empty() || blocks < 1) return {};
  const size_t count = std::min(ratios.size(), static_cast<size_t>(blocks));
  std::vector<double> block_medians;
  for (size_t block = 0; block < count; ++block) {
    // Multiplying before dividing leaves no gap or overlap: 7 ratios in 3 blocks are cut at 0, 2,
    // 4 and 7.
    const auto begin = ratios.begin() + static_cast<std::ptrdiff_t>(block * ratios.size() / count);
    const auto end = ratios.begin() + static_cast<std::ptrdiff_t>((block + 1) * ratios.size() / count);
    block_medians.push_back(median({begin, end}));
  }
  const auto [lowest, highest] = std::minmax_element(block_medians.begin(), block_medians.end());
  return {median(ratios), *lowest, *highest};
}

}  // namespace bench
