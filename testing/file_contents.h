// A host file's bytes, whole, as a test reads them to compare: the text of a document, or the
// bytes of a PSID file after a run. A file that cannot be read gives none.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/psid_image.h"

namespace app::testing {

inline std::string file_contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline inspector::Bytes file_bytes(const std::filesystem::path& path) {
  const std::string contents = file_contents(path);
  return {contents.begin(), contents.end()};
}

}  // namespace app::testing
