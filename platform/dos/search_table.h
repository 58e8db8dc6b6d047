// The searches of the classic directory search (4Eh, 4Fh). The program's disk transfer
// area carries a search's number and position, as DOS keeps its own state there, so a
// search goes on from whatever area the program hands back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::dos {

struct Search {
  int drive = 0;
  std::string directory;  // the host directory searched
  std::string pattern;    // parsed as the classic functions parse a name
  uint8_t attributes = 0;
  bool subdirectory = false;  // not a drive's root: its entries begin with "." and ".."
  bool operator==(const Search&) const = default;
};

class SearchTable {
 public:
  // The number of a search; the same search gets the same number, so the table stays
  // as small as the number of different searches.
  uint16_t number_for(const Search& search);
  const Search* find(uint16_t number) const;

 private:
  std::vector<Search> searches_;
};

}  // namespace platform::dos
