// A host file's bytes, whole, as a test lays them before a run and reads them to compare
// after it: the text of a document, the bytes of a PSID file. A file that cannot be read
// gives none.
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

inline void write_file(const std::filesystem::path& path, const inspector::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline inspector::Bytes file_bytes(const std::filesystem::path& path) {
  const std::string contents = file_contents(path);
  return {contents.begin(), contents.end()};
}

}  // namespace app::testing
