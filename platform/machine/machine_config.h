// How a machine is set up: where the program segment prefix and the environment block sit,
// which host directories are its drives, where it starts, what it is given, what the
// Windows query answers, which host calls reach the files and what the program's end does.
#pragma once
#include <cstdint>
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

struct MachineConfig {
  // C: is the host root unless a mapping for C says otherwise; other letters are no drive
  // unless mapped.
  std::vector<DriveMapping> drives;
  // The host directory that is the current directory of C: at start (inside C:'s root).
  // Relative names on C: reach it only while its path still names it; empty: there is none,
  // and every relative name on C: fails until the program sets one.
  std::string working_directory;
  std::vector<std::string> arguments;  // the host's argv[1..], UTF-8
  std::string program_path;            // the running binary's absolute host path
  bool long_names = true;              // false: plain DOS, every 71xxh answers 7100h
  // What INT 2Fh AX = 160Ah answers: AX = 0 and BX = this; nullopt leaves AX unchanged.
  std::optional<uint16_t> windows_version = 0x0400;
  // The AX of that answer; a handler other than Windows may leave another with a BX.
  uint16_t windows_answer = 0;
  // The calls that reach the host's files; nullptr: the host's own. Tests give a double
  // that fails chosen calls; it must outlive the machine.
  host::Calls* host_calls = nullptr;
  // What function 4Ch does once the machine has closed the program's files: the shipped
  // program ends its process there and then, with nothing of the program's left to undo;
  // nullptr: the end unwinds to the run call, which returns the code, as a test's run needs.
  void (*end_process)(int exit_code) = nullptr;
};

}  // namespace platform::machine
