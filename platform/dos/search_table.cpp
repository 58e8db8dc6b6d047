/*
 * Numbers each distinct search by its index in a vector that only grows, so an entry's index never
 * changes.
 */
#include "platform/dos/search_table.h"

#include <algorithm>

namespace platform::dos {

uint16_t SearchTable::number_for(const Search& search) {
  const auto known = std::find(searches_.begin(), searches_.end(), search);
  if (known != searches_.end()) return static_cast<uint16_t>(known - searches_.begin());
  searches_.push_back(search);
  return static_cast<uint16_t>(searches_.size() - 1);
}

// The pointer lasts only until number_for next adds a search, which may move the elements; with
// two stored, number 2 gives nullptr.
const Search* SearchTable::find(uint16_t number) const {
  return number < searches_.size() ? &searches_[number] : nullptr;
}

}  // namespace platform::dos
