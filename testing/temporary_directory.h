// A fresh directory of its own below the system's temporary directory, made with the test or
// the run that holds it and removed with everything in it at its end. Its path is canonical,
// wherever TMPDIR leads, as a drive's root on the test machines is.
#pragma once
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace app::testing {

class TemporaryDirectory {
 public:
  // std::filesystem names the system's temporary directory but makes no fresh name in it.
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velko-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "no temporary directory " + pattern);
    }
    path_ = std::filesystem::canonical(pattern);
  }
  // Whatever cannot be removed is left, as a destructor has no way to report it.
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app::testing
