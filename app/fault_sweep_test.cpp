// Every DOS call of Velko's main paths made to fail, or to come back short, one at a time,
// and so is every host call that the DOS kernel makes on the PSID file. A clean recorded run
// lists the calls, so a call the program starts to make is swept without a change here.
// Each faulted run must end with exit code 0, say only what really happened to the file,
// and leave it as it was or changed in the default-tune byte alone.
// One test per machine and scenario makes its clean run when it starts and then sweeps the
// calls that run made, so that listing the tests runs nothing and each clean run is made
// once; a failure names its case in the trace.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "inspector/psid_header.h"
#include "inspector/report_lines.h"
#include "testing/faulty_calls.h"
#include "platform/dos/dos_error.h"
#include "platform/pc/machine.h"
#include "testing/psid_image.h"
#include "testing/test_machine.h"

namespace app {
namespace fault_sweep_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

using platform::InterruptFault;
using platform::InterruptFaultKind;
using platform::InterruptRecord;

enum class Dos { long_names, plain };

// One of the four ways a user runs Velko on the file.
struct Scenario {
  const char* title;
  bool name_as_argument;  // false: the name is typed at the file-name prompt
  const char* tune_argument;
  const char* typed_tune;  // the answer at the tune prompt, when there is one
  int tune;                // the tune asked for; 0 when the user cancels
};

constexpr Scenario scenarios[] = {
    {"ReportOnly", true, "", "\r", 0},
    {"ReportAndChange", true, "2", "", 2},
    {"TypedName", false, "", "3\r", 3},
    {"TypedTune", true, "", "4\r", 4},
};

constexpr const char* host_name = "My Tune.sid";

// The name the user gives: the long name where Windows offers long names, else its alias.
std::string dos_name(Dos dos) { return dos == Dos::long_names ? host_name : "MYTUNE~1.SID"; }

// The machine and the scenario of one test.
struct SweepGroup {
  Dos dos;
  int scenario;
};

std::string name_of(const SweepGroup& group) {
  return std::string(group.dos == Dos::long_names ? "LongNames_" : "PlainDos_") + scenarios[group.scenario].title;
}

void PrintTo(const SweepGroup& group, std::ostream* out) { *out << name_of(group); }

std::vector<SweepGroup> sweep_groups() {
  std::vector<SweepGroup> groups;
  for (const Dos dos : {Dos::long_names, Dos::plain}) {
    for (int s = 0; s < static_cast<int>(std::size(scenarios)); ++s) groups.push_back({dos, s});
  }
  return groups;
}

// One run of a group: its name, as a failure shows it, and what is made to fail.
struct SweepCase {
  std::string name;
  std::optional<InterruptFault> fault;  // none: the clean run
  std::optional<platform::host::HostCallFault> host_fault = std::nullopt;  // on the PSID file's path
};

struct Outcome {
  int exit_code = -1;
  int final_colour = -1;
  std::vector<InterruptRecord> dos_calls;  // INT 21h only, in order
  std::vector<platform::host::HostCall> host_calls;  // on the PSID file, in order
  bool host_fault_missed = false;                 // it hit no call
  std::vector<std::string> rows;
  std::string file;
};

// The test header with no byte 0 among the bytes of its fields, so that a field not read,
// or read as zeros, shows a value that differs from the file's. Every field of the header's
// table gets its zeros filled, so a field added there is filled too.
std::string original_file() {
  inspector::Bytes image = inspector::psid_image();  // version 2, data offset 7Ch, 5 tunes, tune 1
  for (const inspector::FieldLayout& field : inspector::header_fields) {
    for (uint32_t offset = field.offset; offset < field.end(); ++offset) {
      // A letter of its own at each offset, which a text field shows as it is.
      if (image.at(offset) == 0) image.at(offset) = static_cast<uint8_t>('A' + offset % 26);
    }
  }
  return std::string(image.begin(), image.end());
}

Outcome run_velko_on_file(Dos dos, const Scenario& scenario, const std::optional<InterruptFault>& fault,
                          const std::optional<platform::host::HostCallFault>& host_fault = std::nullopt) {
  platform::TestMachineOptions options =
      dos == Dos::plain ? platform::TestMachineOptions::plain_dos() : platform::TestMachineOptions{};
  const std::string name = dos_name(dos);
  if (scenario.name_as_argument) {
    options.arguments.push_back(name);
    if (*scenario.tune_argument != '\0') options.arguments.push_back(scenario.tune_argument);
  } else {
    options.keys = name + "\r";
  }
  options.keys += scenario.typed_tune;
  platform::host::FaultyCalls host_calls;
  options.host_calls = &host_calls;
  platform::TestMachine test(options);
  test.write_file(host_name, original_file());
  const std::string host_path = test.host(host_name).native();
  if (fault) test.faults().arm(*fault);
  if (host_fault) {
    platform::host::HostCallFault on_file = *host_fault;
    on_file.path = host_path;
    host_calls.inject(on_file);
  }
  test.recorder().start();
  Outcome outcome;
  outcome.exit_code = run_velko(test.machine());
  outcome.final_colour = test.console().screen().text_colour();
  for (const InterruptRecord& call : test.recorder().records()) {
    if (call.interrupt == 0x21) outcome.dos_calls.push_back(call);
  }
  outcome.host_fault_missed = host_calls.armed() > 0;
  for (const platform::host::HostCallRecord& call : host_calls.recorded()) {
    if (call.path == host_path) outcome.host_calls.push_back(call.call);
  }
  for (int r = 0; r < platform::console::Screen::rows; ++r) outcome.rows.push_back(test.console().screen().row_text(r));
  outcome.file = test.read_file(host_name);
  return outcome;
}

std::string hex4(uint16_t value) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", value);
  return digits;
}

InterruptFault fault_at(uint32_t call_index, InterruptFaultKind kind, uint16_t count = 0) {
  InterruptFault fault;
  fault.call_index = call_index;
  fault.kind = kind;
  fault.code = code_of(DosError::access_denied);
  fault.count = count;
  return fault;
}

bool moves_bytes(const platform::machine::Registers& regs) { return regs.ah() == 0x3F || regs.ah() == 0x40; }

using platform::host::HostCall;

struct HostError {
  int error;
  const char* name;
};

// What a host call on the file is made to fail with: a fault of the medium, and for an open
// and a write what a host also says there.
std::vector<HostError> host_errors_for(HostCall call) {
  std::vector<HostError> errors = {{EIO, "EIO"}};
  if (call == HostCall::open) errors.insert(errors.end(), {{EMFILE, "EMFILE"}, {EROFS, "EROFS"}, {EACCES, "EACCES"}});
  if (call == HostCall::pwrite) errors.push_back({ENOSPC, "ENOSPC"});
  return errors;
}

// Every host call that a clean run made on the file, as the n-th of its kind there: made to
// fail, and for a read or a write, to move no byte.
void add_host_cases(std::vector<SweepCase>& cases, const Outcome& clean) {
  std::map<HostCall, uint32_t> seen;
  for (const HostCall call : clean.host_calls) {
    platform::host::HostCallFault fault;
    fault.call = call;
    fault.skip = seen[call]++;
    const std::string name = "Host_" + std::string(platform::host::name_of(call)) + std::to_string(fault.skip) + "_";
    for (const HostError& error : host_errors_for(call)) {
      fault.error = error.error;
      cases.push_back({name + error.name, std::nullopt, fault});
    }
    if (call == HostCall::pread || call == HostCall::pwrite) {
      fault.at_most = 0;
      cases.push_back({name + "Moves0", std::nullopt, fault});
    }
  }
}

// The clean run itself, then, for every DOS call it made, a failure of that call and, for
// a read or a write, a count of 0 and one byte less than asked; and the same for the host
// calls it made on the file.
std::vector<SweepCase> sweep_cases(const Outcome& clean) {
  std::vector<SweepCase> cases = {{"Clean", std::nullopt}};
  for (uint32_t i = 0; i < clean.dos_calls.size(); ++i) {
    const platform::machine::Registers& regs = clean.dos_calls[i].before;
    if (regs.ah() == 0x4C) continue;  // ending the process does not fail
    const std::string call = "Call" + std::to_string(i) + "_" + hex4(regs.ax) + "_";
    cases.push_back({call + "Fails", fault_at(i, InterruptFaultKind::fail)});
    if (!moves_bytes(regs)) continue;
    cases.push_back({call + "Moves0", fault_at(i, InterruptFaultKind::short_count, 0)});
    if (regs.cx > 1) {
      const auto less = static_cast<uint16_t>(regs.cx - 1);
      cases.push_back({call + "Moves" + std::to_string(less), fault_at(i, InterruptFaultKind::short_count, less)});
    }
  }
  add_host_cases(cases, clean);
  return cases;
}

// What really happened to the PSID file, read from the calls on its handle.
struct FileWork {
  std::optional<uint16_t> handle;
  std::optional<uint16_t> identifier_bytes;  // what the first read gave, unless it failed
  bool call_failed = false;                  // a call on the handle answered with carry
  bool read_short = false;                   // a read gave fewer bytes than asked: the end of the file
  bool written = false;                      // one byte went to offset 17
  bool closed_after_write = false;
};

FileWork file_work(const std::vector<InterruptRecord>& calls) {
  FileWork work;
  uint32_t position = 0;
  bool first_read = true;
  for (const InterruptRecord& call : calls) {
    const platform::machine::Registers& before = call.before;
    const platform::machine::Registers& after = call.after;
    if (!work.handle) {
      if ((before.ah() == 0x3D || before.ax == 0x716C) && !after.carry()) work.handle = after.ax;
      continue;
    }
    if (before.bx != *work.handle) continue;
    if (after.carry()) {
      work.call_failed = true;
      if (before.ah() == 0x3F) first_read = false;
      continue;
    }
    switch (before.ah()) {
      case 0x42:
        position = uint32_t{after.dx} << 16 | after.ax;
        break;
      case 0x3F:
        if (first_read) work.identifier_bytes = after.ax;
        first_read = false;
        work.read_short = work.read_short || after.ax < before.cx;
        position += after.ax;
        break;
      case 0x40:
        work.written = work.written || (position == 17 && after.ax == 1);
        position += after.ax;
        break;
      case 0x3E:
        work.closed_after_write = work.written;
        break;
    }
  }
  return work;
}

enum class Message { disk_error, not_psid, rejected, not_written, success, cancelled };

struct KnownMessage {
  Message message;
  std::string_view start;
};

constexpr KnownMessage known_messages[] = {
    {Message::disk_error, " Oops, there was a disk error! File \""},
    {Message::not_psid, " Now hold on! File \""},
    {Message::rejected, " Hey, c'mon, \""},
    {Message::not_written, " Oops, the new default tune could not be written to file \""},
    {Message::success, " Default tune was changed to #"},
    {Message::cancelled, " No changes? Well, so be it. Bye!"},
};

std::vector<Message> messages_shown(const Outcome& run) {
  std::vector<Message> shown;
  for (const std::string& row : run.rows) {
    for (const KnownMessage& known : known_messages) {
      if (row.rfind(known.start, 0) == 0) shown.push_back(known.message);
    }
  }
  return shown;
}

std::optional<std::string> line_with(const Outcome& run, std::string_view label) {
  for (const std::string& row : run.rows) {
    if (row.rfind(label, 0) == 0) return row;
  }
  return std::nullopt;
}

// The screen down to its last line with text, for the message of a failure.
std::string screen_of(const Outcome& run) {
  std::string text, blank_lines;
  for (const std::string& row : run.rows) {
    const std::string line = row.substr(0, row.find_last_not_of(' ') + 1);
    blank_lines += "|" + line + "\n";
    if (!line.empty()) text += std::exchange(blank_lines, "");
  }
  return text;
}

// One case of a group, checked against the group's clean run.
void expect_ends_truthfully(const SweepGroup& group, const SweepCase& c, const Outcome& clean) {
  const Scenario& scenario = scenarios[group.scenario];
  const bool faulted = c.fault || c.host_fault;
  const Outcome run = faulted ? run_velko_on_file(group.dos, scenario, c.fault, c.host_fault) : clean;
  SCOPED_TRACE(screen_of(run));
  EXPECT_FALSE(run.host_fault_missed);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.final_colour, 7);

  const FileWork work = file_work(run.dos_calls);
  const bool changed = work.written && work.closed_after_write;
  const std::vector<Message> shown = messages_shown(run);
  ASSERT_EQ(shown.size(), 1u) << "one closing message";
  const Message message = shown.front();
  if (!faulted) {
    EXPECT_EQ(message, scenario.tune == 0 ? Message::cancelled : Message::success);
  }
  if (!work.handle) {
    EXPECT_EQ(message, Message::disk_error) << "the file was not opened";
  }
  if (message == Message::disk_error) {
    EXPECT_TRUE(!work.handle || work.call_failed) << "a disk error, but every call on the file worked";
  }
  const bool identifier_short = work.identifier_bytes && *work.identifier_bytes < 4;
  EXPECT_EQ(message == Message::not_psid, identifier_short)
      << "not a PSID file exactly when the read of the identifier came back short";
  EXPECT_EQ(message == Message::success, changed) << "success exactly when the byte was written and closed";
  if (message == Message::not_written || message == Message::rejected) {
    EXPECT_NE(scenario.tune, 0);
  }
  if (message == Message::cancelled) {
    EXPECT_EQ(scenario.tune, 0) << "cancelled, though a tune was given";
  }
  if (message == Message::rejected) {
    constexpr std::string_view label = " Number of tunes: ";
    const std::optional<std::string> count = line_with(run, label);
    ASSERT_TRUE(count.has_value());
    EXPECT_GT(scenario.tune, std::atoi(count->c_str() + label.size())) << "rejected a tune within the count shown";
  }

  // Every value the report shows is the file's, unless DOS said the bytes were not there.
  for (const inspector::ReportRow& row : inspector::report_rows()) {
    const std::string_view label = row.label;
    const std::optional<std::string> line = line_with(run, label);
    if (line && !work.read_short) {
      EXPECT_EQ(*line, line_with(clean, label).value_or("")) << label;
    }
  }

  std::string patched = original_file();
  patched[17] = static_cast<char>(scenario.tune);
  if (run.file != original_file()) {
    EXPECT_EQ(run.file, patched) << "changed beyond byte 17";
    EXPECT_TRUE(work.written);
  }
  if (message == Message::success) {
    EXPECT_EQ(run.file, patched);
  }
}

class FaultSweep : public ::testing::TestWithParam<SweepGroup> {};

TEST_P(FaultSweep, EveryCallEndsTruthfully) {
  const SweepGroup& group = GetParam();
  const Outcome clean = run_velko_on_file(group.dos, scenarios[group.scenario], std::nullopt);
  for (const SweepCase& c : sweep_cases(clean)) {
    SCOPED_TRACE(c.name);
    expect_ends_truthfully(group, c, clean);
  }
}

INSTANTIATE_TEST_SUITE_P(EachScenario, FaultSweep, ::testing::ValuesIn(sweep_groups()),
                         [](const ::testing::TestParamInfo<SweepGroup>& row) { return name_of(row.param); });

}  // namespace
}  // namespace fault_sweep_test
}  // namespace app
