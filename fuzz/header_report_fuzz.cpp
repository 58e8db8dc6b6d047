// Velko's whole run over arbitrary file contents of 0 to 300 bytes, shown on a terminal:
// the terminal never receives a control of the file's making (only the device's own and
// bell, backspace, line feed and return), and the file is written only when the tune was
// accepted, then in byte 17 alone.
//
// Input: the tune given as argument 2 (0: none, so the prompt is answered by the end of
// input), then the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "fuzz/finding.h"
#include "fuzz/terminal_stream.h"
#include "inspector/psid_header.h"
#include "platform/console/screen_console.h"
#include "platform/console/terminal_device.h"
#include "platform/keys/scripted_keys.h"
#include "platform/pc/machine.h"
#include "testing/test_machine.h"

namespace {

constexpr size_t largest_file = 300;
constexpr size_t tune_offset = inspector::default_tune_offset;
constexpr size_t tune_count_offset = inspector::layout(inspector::Field::number_of_tunes).offset;
constexpr size_t whole_header = inspector::header_end();  // every byte the report reads
constexpr std::string_view file_name = "TUNE.SID";

// libFuzzer calls in without a place to keep things: the drive is made once per process
// and each input gets a fresh machine on it.
platform::TestMachine& drive() {
  static platform::TestMachine machine;
  return machine;
}

// The tune a run may write: the file is a PSID file that holds the default tune's byte, and
// the tune lies between 1 and the number of tunes.
bool accepts(std::string_view file, uint8_t tune) {
  return file.starts_with("PSID") && file.size() > tune_offset && tune >= 1 &&
         tune <= static_cast<uint8_t>(file[tune_count_offset]);
}

void check_file(std::string_view before, std::string_view after, uint8_t tune) {
  std::string written(before);
  if (written.size() > tune_offset) written[tune_offset] = static_cast<char>(tune);
  if (after != before) {
    fuzz::expect(accepts(before, tune), "the file changed although no tune was accepted");
    fuzz::expect(after == written, "the file changed in more than byte 17");
  }
  // Whether a header cut short takes the tune is the program's choice; a whole one must.
  if (accepts(before, tune) && before.size() >= whole_header) {
    fuzz::expect(after == written, "an accepted tune was not written");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t tune = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, std::min(size - 1, largest_file));
  drive().write_file(file_name, file);

  platform::machine::MachineConfig config = drive().config();
  config.arguments = {std::string(file_name)};
  if (tune != 0) config.arguments.push_back(std::to_string(tune));
  fuzz::TerminalCapture terminal;
  {
    platform::console::ScreenConsole console(std::make_unique<platform::console::TerminalDevice>(terminal.fd(), true),
                                    std::make_unique<platform::keys::ScriptedKeys>(""));
    platform::pc::Machine machine(config, console);
    fuzz::expect(app::run_velko(machine) == 0, "the exit code is not 0");
  }
  fuzz::expect(!fuzz::first_foreign_control(terminal.take()), "terminal received a foreign control");
  check_file(file, drive().read_file(file_name), tune);
  return 0;
}
