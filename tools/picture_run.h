// Velko run in process for a picture: on a fresh machine whose C: drive and current
// directory are a scratch directory holding copies of the files it needs, with an
// in-memory screen and typed keys, as the tests run it. The originals are never touched,
// so a picture of a tune change leaves the sample as it was.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console/screen.h"

namespace tools {

struct PictureRun {
  std::filesystem::path source_directory = ".";  // where the files are copied from
  std::vector<std::filesystem::path> files;       // relative paths, kept in the scratch directory
  std::vector<std::string> arguments;             // Velko's command line, as the host's argv[1..]
  std::string keys;                               // code page 437 key codes; 13 is Enter
};

// The screen at the end of the run; nullopt, with the error set, when the scratch
// directory or a copy cannot be made, or a file's path is not relative.
std::optional<platform::console::Screen> run_for_picture(const PictureRun& run, std::error_code& error);

}  // namespace tools
