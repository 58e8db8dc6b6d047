// The drives of the machine and the way a DOS path reaches a host file: drive letter,
// current directory of each drive, "." and "..", both separators, and the match of each
// component against the names that DOS sees in that directory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_result.h"
#include "platform/dos/host_files.h"
#include "platform/machine/machine_config.h"
#include "platform/dos/short_name_cache.h"

namespace platform::dos {

// Classic functions parse a component as DOS does and match short names only; the
// long-filename functions match the long name as written, then ignoring the case of a-z,
// then the short name.
enum class NameStyle { classic, long_name };

// The directory the program was started in, while it is still the current one: a relative
// name must reach that directory, so its path must still name it.
struct StartDirectory {
  bool gone = false;  // the host had none to give: it was removed before the start
  uint64_t device = 0, inode = 0;
};

struct Drive {
  std::string root;
  bool long_names = true;
  std::vector<std::string> current;  // host names from the root to the current directory
  std::optional<StartDirectory> started_in;  // until the program changes the directory
};

// The entry of a directory that a component names: its host name and, when the host was
// asked for that one entry, its status; otherwise its kind is missing.
struct Match {
  std::string host_name;
  FileStatus status;
};

// A resolved path: the directory holding the last component, and that component.
struct Location {
  int drive = 0;                         // 0 = A:
  std::vector<std::string> directories;  // host names from the drive's root to the parent
  std::string host_name;                 // the last component on the host; empty: the root
  std::string dos_name;                  // the last component as the DOS side gave it
  bool exists = false;
  // The last component's status when the resolve asked the host for it; kind missing when
  // it was found among the directory's names instead.
  FileStatus status;
  bool is_root() const { return host_name.empty(); }
  std::vector<std::string> components() const;  // directories and host_name
};

class DosPaths {
 public:
  DosPaths(const machine::MachineConfig& config, HostFiles& host);

  static constexpr int drive_count = 26;

  int current_drive() const { return current_drive_; }
  void select_drive(int drive);  // a number with no drive behind it changes nothing
  const Drive* drive(int number) const;
  // The drive a path names, or the current drive; -1 for a letter with no drive.
  int drive_of(std::string_view dos_path) const;

  // 15 for no drive, 3 for a directory on the way that is missing or is a file. The last
  // component need not exist (exists tells).
  DosResult<Location> resolve(std::string_view dos_path, NameStyle style);
  std::string host_path(const Location& at) const;
  std::string host_directory(const Location& at) const;  // of the directory holding it
  // The host path of components below a drive's root, and of `last` below them if it is given.
  std::string host_path(int drive, const std::vector<std::string>& components, std::string_view last = {}) const;

  // The DOS names of host components below a drive's root joined by backslashes ("" for
  // the root): short names, or long names for NameStyle::long_name. 3 when one is gone.
  DosResult<std::string> dos_names(int drive, const std::vector<std::string>& components, NameStyle style);
  // The host components of a drive's current directory; 3 while it is the directory the
  // program was started in and that is no longer what its path names. The status that
  // tells it goes to `seen`, when given; it is left alone where none was read.
  DosResult<std::vector<std::string>> current_directory(int drive, FileStatus* seen = nullptr);
  // The DOS names of a drive's current directory, as dos_names gives them.
  DosResult<std::string> current_names(int drive, NameStyle style);
  // The DOS path of the existing host entry that a host path names on drive C: (absolute,
  // or relative to the drive's current directory), each component by its short name or,
  // for NameStyle::long_name, by its long name where it has one and its alias where not.
  // A relative path stays relative, an absolute one starts "C:\", "." and ".." are kept.
  // nullopt when a component is missing or the path leaves the drive.
  std::optional<std::string> dos_path_of(std::string_view host, NameStyle style);

  void set_current(const Location& directory);
  // True when the location is the current directory of its drive or holds it.
  bool holds_current(const Location& at) const;

  ShortNameCache& names() { return names_; }

 private:
  // The directories before the last of a long-name path's parts, when the host reaches them
  // as written: added to `directories` and `here`, their status in `reached`. The count of
  // parts walked so.
  size_t reach_as_written(const std::vector<std::string>& parts, std::vector<std::string>& directories,
                          std::string& here, FileStatus& reached);
  // The entry that a component names, nullopt when there is none. `seen`: the directory's
  // status as the walk just read it, if it did.
  DosResult<std::optional<Match>> lookup(const std::string& directory, std::string_view component, NameStyle style,
                                         const FileStatus* seen);
  // The DOS name of a host entry of a directory: its short name, or for NameStyle::long_name
  // its long name where it has one and its alias where not. nullopt when it is gone.
  DosResult<std::optional<std::string>> dos_name(const std::string& directory, const std::string& host_name,
                                                 NameStyle style);

  // A drive's number, 0 for A:, checked against drive_count wherever it comes from outside.
  static size_t slot(int drive_number) { return static_cast<size_t>(drive_number); }

  std::vector<std::optional<Drive>> drives_;
  int current_drive_ = 2;
  HostFiles& host_;
  ShortNameCache names_;
};

// A component that the long-filename functions may create: of 1-255 codes that long names
// hold (names::cp437::is_long_name_code), and not "." or "..".
bool is_valid_long_name(std::string_view name);

}  // namespace platform::dos
