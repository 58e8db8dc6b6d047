// The map of the code shows the layers as the build has them: every row of layers.txt, a
// folder and the folders it may use, is a row of a table in doc/architecture.md with the
// same folders.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace architecture_test {
namespace {

using Folders = std::set<std::string>;
using Rows = std::map<std::string, Folders>;

std::string source_text(const std::string& name) {
  std::ifstream in(std::string(VELKO_SOURCE_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Rows table_rows() {
  Rows rows;
  std::istringstream text(source_text("layers.txt"));
  for (std::string line; std::getline(text, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string folder, used;
    words >> folder;
    Folders& uses = rows[folder];
    while (words >> used) uses.insert(used);
  }
  return rows;
}

// The names between backticks in a cell.
std::vector<std::string> in_backticks(const std::string& cell) {
  std::vector<std::string> names;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    names.push_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

// A folder is written with its slash, a room of platform/ by its bare name.
std::string folder_named(const std::string& name) {
  return name.ends_with('/') ? name.substr(0, name.size() - 1) : "platform/" + name;
}

// The rows of the document's tables: each name in backticks of a row's first cell, with the
// folders of its last cell.
Rows document_rows() {
  Rows rows;
  std::istringstream text(source_text("doc/architecture.md"));
  for (std::string line; std::getline(text, line);) {
    if (!line.starts_with("| `")) continue;
    std::vector<std::string> cells;
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    Folders uses;
    for (const std::string& name : in_backticks(cells.back())) uses.insert(folder_named(name));
    for (std::string key : in_backticks(cells.front())) {
      if (key.ends_with('/')) key.pop_back();
      rows[key] = uses;
    }
  }
  return rows;
}

TEST(ArchitectureMap, ShowsEveryRowOfTheLayersTable) {
  const Rows table = table_rows();
  ASSERT_FALSE(table.empty());
  const Rows document = document_rows();
  for (const auto& [folder, uses] : table) {
    SCOPED_TRACE(folder);
    const auto shown = document.find(folder);
    ASSERT_NE(shown, document.end()) << "doc/architecture.md has no row of " << folder;
    EXPECT_EQ(shown->second, uses);
  }
}

}  // namespace
}  // namespace architecture_test
