// How a machine is set up: where the program segment prefix and the environment block sit,
// which host directories are its drives, where it starts, what it is given, what the
// Windows query answers, which host calls reach the files and what the program's end does.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {
class Calls;
}

namespace platform::machine {

constexpr uint16_t psp_segment = 0x0800;
constexpr uint16_t environment_segment = 0x0700;

struct DriveMapping {
  char letter = 'C';
  std::string host_root;  // the drive's root directory on the host
  bool long_names = true;           // false: every 71xxh on this drive answers 7100h
};

// The running binary's absolute host path: known at the start, or asked of the host the
// first time the program reads its argument 0, which most runs never do.
class ProgramPath {
 public:
  ProgramPath(std::string known = {}) : known_(std::move(known)) {}
  ProgramPath(const char* known) : known_(known) {}
  explicit ProgramPath(std::function<std::string()> ask) : ask_(std::move(ask)) {}

  bool asked_later() const { return static_cast<bool>(ask_); }
  std::string operator()() const { return ask_ ? ask_() : known_; }

 private:
  std::string known_;
  std::function<std::string()> ask_;
};

struct MachineConfig {
  // C: is the host root unless a mapping for C says otherwise; other letters are no drive
  // unless mapped.
  std::vector<DriveMapping> drives;
  // The host directory that is the current directory of C: at start (inside C:'s root).
  // Relative names on C: reach it only while its path still names it; empty: there is none,
  // and every relative name on C: fails until the program sets one.
  std::string working_directory;
  std::vector<std::string> arguments;  // the host's argv[1..], UTF-8
  ProgramPath program_path;
  bool long_names = true;              // false: plain DOS, every 71xxh answers 7100h
  // What INT 2Fh AX = 160Ah answers: AX = 0 and BX = this; nullopt leaves AX unchanged.
  std::optional<uint16_t> windows_version = 0x0400;
  // The AX of that answer; a handler other than Windows may leave another with a BX.
  uint16_t windows_answer = 0;
  // The calls that reach the host's files; nullptr: the host's own. Tests give a double
  // that fails chosen calls; it must outlive the machine.
  host::Calls* host_calls = nullptr;
  // What function 4Ch does once the machine has closed the program's files and finished
  // its console: the shipped program ends its process there and then, with nothing of the
  // program's left to undo; nullptr: the end unwinds to the run call, which returns the
  // code, as a test's run needs.
  void (*end_process)(int exit_code) = nullptr;
};

}  // namespace platform::machine
