// ShortPathName and LongPathName over arbitrary paths on a small tree of long and short
// names, on Windows and on plain DOS: no result is longer than 255 characters, a short form
// is in upper case and is empty exactly when dos_error reports a failure, and a long form
// that the service refused is the path unchanged.
//
// Input: one byte whose lowest bit chooses Windows (1) or plain DOS (0), then the path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/finding.h"
#include "longname/long_name_layer.h"
#include "platform/console/console.h"
#include "platform/pc/machine.h"
#include "runtime/runtime.h"
#include "testing/test_machine.h"

namespace {

constexpr uint16_t try_long_path_service = 0x40;

// Long names with blanks and several dots, names that share their first six characters, a
// hidden-looking name, a chain of directories whose long path is longer than 255
// characters, and a drive D: without long names.
void plant_tree(const platform::TestMachine& drive) {
  for (const char* file : {"TUNE.SID", "my tune.sid", "Mixed Case Name.Sid", ".hidden",
                           "name.with.dots.text", "Long Directory Name/another long file name.text",
                           "Long Directory Name/SHORT.TXT", "Long Directory Other/x.sid",
                           "a b/c d.sid", "DIR/file.v2.sidx"}) {
    drive.write_file(file, "PSID");
  }
  std::string deep;
  for (int level = 1; level <= 5; ++level) deep += "Level " + std::to_string(level) + " of a tree with long names all the way down/";
  drive.write_file(deep + "the tune at the bottom.sid", "PSID");
  const std::filesystem::path d = drive.drive_root('D') / "DATA";
  std::filesystem::create_directories(d);
  std::ofstream(d / "TUNE.SID") << "PSID";
}

platform::TestMachineOptions with_drive_d() {
  platform::TestMachineOptions options;
  options.extra_drives = {{'D', false}};
  return options;
}

// libFuzzer calls in without a place to keep things: the tree is made once per process and
// each input gets a fresh machine on it.
platform::TestMachine& drive() {
  static platform::TestMachine machine(with_drive_d());
  static const bool planted = (plant_tree(machine), true);
  (void)planted;
  return machine;
}

platform::machine::MachineConfig config_for(bool windows) {
  platform::machine::MachineConfig config = drive().config();
  config.working_directory = drive().root() / "Long Directory Name";
  if (!windows) {
    config.long_names = false;
    config.windows_version = std::nullopt;
  }
  return config;
}

bool has_lower_case(std::string_view text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool windows = (data[0] & 1) != 0;
  const runtime::LString path(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::unique_ptr<platform::console::Console> console = platform::console::Console::in_memory();
  platform::pc::Machine machine(config_for(windows), *console);
  runtime::Runtime runtime(machine);
  longname::LongNameLayer layer(runtime, machine);
  layer.init_long_name_layer();
  longname::PathConversion& paths = layer.path_conversion;

  const runtime::LString short_form = paths.ShortPathName(path);
  fuzz::expect(short_form.size() <= 255, "a short form longer than 255 characters");
  fuzz::expect(short_form.empty() == (runtime.dos_error != 0),
               "a short form and dos_error disagree on failure");
  fuzz::expect(!has_lower_case(short_form.view()), "a short form in lower case");

  const runtime::LString long_form = paths.LongPathName(path);
  const bool service_answered = (layer.redirect.lfn_conversions & try_long_path_service) != 0;
  fuzz::expect(long_form.size() <= 255, "a long form longer than 255 characters");
  fuzz::expect(runtime.dos_error != 0 || !long_form.empty(), "an empty long form without an error");
  fuzz::expect(!service_answered || runtime.dos_error == 0 || long_form == path,
               "a refused long form is not the path unchanged");
  return 0;
}
