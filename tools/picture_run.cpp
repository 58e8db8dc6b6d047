/*
 * Copies the requested files into a new temporary directory, runs Velko there on an in-memory
 * console and returns the final screen. Setup errors travel through one error_code: the
 * directory's constructor sets it, copy_into sets it, and the run starts only if neither did.
 */
#include "tools/picture_run.h"

#include <stdlib.h>

#include <cerrno>
#include <memory>

#include "app/program.h"
#include "platform/console/console.h"
#include "platform/pc/machine.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// A fresh directory below the host's temporary directory, removed with everything in it
// when the run is over.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::error_code& error) {
    std::string pattern = (fs::temp_directory_path(error) / "velko-picture-XXXXXX").native();
    if (error) return;
    if (::mkdtemp(pattern.data()) == nullptr) {
      error.assign(errno, std::generic_category());
      return;
    }
    // Stored before canonical() can fail, so the destructor still removes the directory then.
    path_ = pattern;
    // The drive's root in its canonical form, wherever TMPDIR leads, as the tests' machines
    // have it.
    const fs::path canonical = fs::canonical(path_, error);
    if (!error) path_ = canonical;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // The path is empty when mkdtemp was not reached or failed.
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool copy_into(const fs::path& root, const fs::path& from, const fs::path& file, std::error_code& error) {
  // With an absolute file, root / file drops root and names the original itself.
  if (!file.is_relative()) {
    error = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  const fs::path target = root / file;
  fs::create_directories(target.parent_path(), error);
  // create_directories also returns false for a folder that exists, so error decides. A file
  // listed twice fails here, as copy_file does not overwrite.
  return !error && fs::copy_file(from / file, target, error);
}

}  // namespace

std::optional<platform::console::Screen> run_for_picture(const PictureRun& run, std::error_code& error) {
  error.clear();
  // Declared first and so destroyed last, after the machine and console.
  const ScratchDirectory scratch(error);
  if (error) return std::nullopt;
  for (const fs::path& file : run.files) {
    if (!copy_into(scratch.path(), run.source_directory, file, error)) return std::nullopt;
  }
  platform::machine::MachineConfig config;
  config.drives.push_back({'C', scratch.path(), true});
  config.working_directory = scratch.path();
  config.arguments = run.arguments;
  config.program_path = "/VELKO.EXE";
  const std::unique_ptr<platform::console::Console> console = platform::console::Console::in_memory(run.keys);
  platform::pc::Machine machine(config, *console);
  app::run_velko(machine);
  return console->screen();
}

}  // namespace tools
