// Test support for every layer: a machine whose drive C: and working directory are a fresh
// temporary directory (removed again at the end), an in-memory console, extra drives on
// directories of their own, the interrupt recorder and the fault injector installed on it,
// helpers for the host files, and INT 21h calls with names laid into the transfer area as
// the program side lays them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos_error.h"
#include "platform/machine/registers.h"
#include "platform/machine/transfer_area.h"
#include "platform/pc/machine.h"
#include "testing/fault_injector.h"
#include "testing/file_contents.h"
#include "testing/interrupt_recorder.h"
#include "testing/temporary_directory.h"

namespace platform {

// Registers filled in field by field for a call: Regs().bx(handle).cx(4).
class Regs {
 public:
  Regs& ax(uint16_t v) { return set(regs_.ax, v); }
  Regs& bx(uint16_t v) { return set(regs_.bx, v); }
  Regs& cx(uint16_t v) { return set(regs_.cx, v); }
  Regs& dx(uint16_t v) { return set(regs_.dx, v); }
  Regs& si(uint16_t v) { return set(regs_.si, v); }
  Regs& di(uint16_t v) { return set(regs_.di, v); }
  Regs& ds(uint16_t v) { return set(regs_.ds, v); }
  Regs& es(uint16_t v) { return set(regs_.es, v); }
  operator machine::Registers() const { return regs_; }

 private:
  Regs& set(uint16_t& field, uint16_t v) {
    field = v;
    return *this;
  }
  machine::Registers regs_;
};

// The DOS error a call answered: carry set and the code in AX; nullopt when carry is clear.
inline std::optional<dos::DosError> error_of(const machine::Registers& regs) {
  if (!regs.carry()) return std::nullopt;
  return static_cast<dos::DosError>(regs.ax);
}

// What a call answered, as a row of a test table gives it: a DOS error (carry set, AX its
// code), or AX with carry clear.
struct Answer {
  Answer(dos::DosError code) : carry(true), ax(dos::code_of(code)) {}
  Answer(uint16_t value) : ax(value) {}
  static Answer of(const machine::Registers& regs) {
    Answer answer(regs.ax);
    answer.carry = regs.carry();
    return answer;
  }
  // Carry set and AX = 7100h, which is no DOS error: the function is not there, as Windows
  // answers a long-filename function it lacks.
  static Answer unsupported() {
    Answer answer(uint16_t{0x7100});
    answer.carry = true;
    return answer;
  }
  bool operator==(const Answer&) const = default;

  bool carry = false;
  uint16_t ax = 0;
};

inline void PrintTo(const Answer& answer, std::ostream* out) {
  *out << "AX " << answer.ax << (answer.carry ? " with carry set" : " with carry clear");
}

struct TestDrive {
  char letter = 'D';
  bool long_names = true;
};

struct TestMachineOptions {
  bool long_names = true;                            // false: plain DOS
  std::optional<uint16_t> windows_version = 0x0400;  // nullopt: INT 2Fh answers nothing
  uint16_t windows_answer = 0;                       // the AX that comes with the version
  bool c_long_names = true;                          // false: C: is a drive without long names
  std::vector<TestDrive> extra_drives;               // each on a temporary directory of its own
  std::string keys;                                  // what the console's keyboard yields
  std::vector<std::string> arguments;                // the host's argv[1..]
  machine::ProgramPath program_path = "/VELKO.EXE";  // host path; C:\VELKO.EXE in the prefix
  host::Calls* host_calls = nullptr;                 // a double of the host's calls; it must outlive the machine

  // DOS without Windows: no long-filename services and no answer to INT 2Fh.
  static TestMachineOptions plain_dos() {
    TestMachineOptions options;
    options.long_names = false;
    options.windows_version = std::nullopt;
    return options;
  }
};

class TestMachine {
 public:
  explicit TestMachine(TestMachineOptions options = {})
      : options_(std::move(options)),
        roots_(options_.extra_drives.size() + 1),
        console_(console::Console::in_memory(options_.keys)),
        machine_(another_machine()),
        recorder_(machine_->memory()) {
    // The recorder first, so that it sees a fault's answer as the program does.
    machine_->install(recorder_);
    machine_->install(faults_);
  }

  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  pc::Machine& machine() { return *machine_; }
  console::Console& console() { return *console_; }
  machine::RealMemory& memory() { return machine_->memory(); }
  InterruptRecorder& recorder() { return recorder_; }
  const InterruptRecorder& recorder() const { return recorder_; }
  FaultInjector& faults() { return faults_; }

  // A second machine on the same directories and console, with state of its own and no
  // observer.
  std::unique_ptr<pc::Machine> another_machine() { return std::make_unique<pc::Machine>(config(), *console_); }

  machine::MachineConfig config() const {
    machine::MachineConfig config;
    config.drives.push_back({'C', roots_[0].path(), options_.c_long_names});
    for (size_t i = 0; i < options_.extra_drives.size(); ++i) {
      config.drives.push_back({options_.extra_drives[i].letter, roots_[i + 1].path(), options_.extra_drives[i].long_names});
    }
    config.working_directory = roots_[0].path();
    config.arguments = options_.arguments;
    config.program_path = options_.program_path;
    config.long_names = options_.long_names;
    config.windows_version = options_.windows_version;
    config.windows_answer = options_.windows_answer;
    config.host_calls = options_.host_calls;
    return config;
  }

  // The host directory of C:, or of a drive mapped by the options.
  const std::filesystem::path& root() const { return roots_[0].path(); }
  std::filesystem::path drive_root(char letter) const {
    for (size_t i = 0; i < options_.extra_drives.size(); ++i) {
      if (options_.extra_drives[i].letter == letter) return roots_[i + 1].path();
    }
    return roots_[0].path();
  }

  // Host files below C:'s directory, named with slashes.
  std::filesystem::path host(std::string_view relative) const { return roots_[0].path() / relative; }
  void write_file(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path path = host(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string read_file(std::string_view relative) const {
    return app::testing::file_contents(host(relative));
  }
  bool exists(std::string_view relative) const { return std::filesystem::exists(host(relative)); }
  void make_directory(std::string_view relative) const { std::filesystem::create_directories(host(relative)); }
  // Takes every write permission away, as DOS's read-only attribute does.
  void make_read_only(std::string_view relative) const {
    using std::filesystem::perms;
    std::filesystem::permissions(host(relative), perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
  }

  // Raises INT 21h with DS and ES at the transfer area unless the registers say otherwise.
  machine::Registers call(machine::Registers regs) {
    if (regs.ds == 0) regs.ds = machine::transfer_area::segment;
    if (regs.es == 0) regs.es = machine::transfer_area::segment;
    machine_->int21(regs);
    return regs;
  }
  machine::Registers call(uint16_t ax, machine::Registers regs = {}) {
    regs.ax = ax;
    return call(regs);
  }
  // The name goes to machine::transfer_area::first_name, with DS at it. That region starts at
  // offset 0, so DX = 0 and SI = 0, the defaults, both point at it: DS:DX for most calls,
  // DS:SI for 716Ch and 7160h. DX and SI are left as given, since some calls use them
  // for other things (the action of 716Ch, the flag of 7141h).
  machine::Registers call(uint16_t ax, std::string_view name, machine::Registers regs = {}) {
    static_assert(machine::transfer_area::first_name.offset == 0);
    memory().write_string(machine::transfer_area::first_name, name);
    regs.ds = machine::transfer_area::first_name.segment;
    return call(ax, regs);
  }
  // A second name (the new name of a rename) goes to machine::transfer_area::second_name at ES:DI.
  machine::Registers call(uint16_t ax, std::string_view name, std::string_view second, machine::Registers regs = {}) {
    memory().write_string(machine::transfer_area::second_name, second);
    regs.es = machine::transfer_area::second_name.segment;
    regs.di = machine::transfer_area::second_name.offset;
    return call(ax, name, regs);
  }
  // The text a service wrote at machine::transfer_area::answer.
  std::string answer() const { return machine_->memory().read_string(machine::transfer_area::answer, 255); }

 private:
  TestMachineOptions options_;
  // C:'s directory and one for each extra drive, removed after the machine has closed its files.
  const std::vector<app::testing::TemporaryDirectory> roots_;
  std::unique_ptr<console::Console> console_;
  std::unique_ptr<pc::Machine> machine_;
  InterruptRecorder recorder_;
  FaultInjector faults_;
};

}  // namespace platform

namespace platform::dos {
// A failing check names a code by its number; GoogleTest looks for the printer in the
// namespace of the code's type.
inline void PrintTo(DosError error, std::ostream* out) { *out << "DOS error " << code_of(error); }
}  // namespace platform::dos
