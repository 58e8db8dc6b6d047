// The long-name command-tail scan over arbitrary tails: ArgString (n) is not empty exactly
// for n from 1 to ArgCount, so the count is the number of arguments that hold text, and
// no argument holds a quote character.
//
// Input: the tail's length byte, one further quote character (0 for none), then the
// tail's characters, laid into the program segment prefix as DOS leaves it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/finding.h"
#include "longname/long_name_layer.h"
#include "platform/console/console.h"
#include "platform/pc/machine.h"
#include "runtime/runtime.h"
#include "testing/test_machine.h"

namespace {

constexpr platform::machine::FarPtr command_tail{platform::machine::psp_segment, 0x80};
// The prefix holds a length byte and 127 characters; the scan never looks further.
constexpr size_t longest_tail = 127;

// libFuzzer calls in without a place to keep things: the drive is made once per process
// and each input gets a fresh machine on it.
platform::TestMachine& drive() {
  static platform::TestMachine machine;
  return machine;
}

void lay_tail(platform::machine::RealMemory& memory, std::string_view input) {
  memory.write8(command_tail, static_cast<uint8_t>(input[0]));
  const std::string_view characters = input.substr(2, longest_tail);
  for (size_t i = 0; i < characters.size(); ++i) {
    memory.write8(command_tail + static_cast<uint16_t>(1 + i), static_cast<uint8_t>(characters[i]));
  }
  // The carriage return that ends a shorter tail; 127 characters fill the prefix.
  if (characters.size() < longest_tail) {
    memory.write8(command_tail + static_cast<uint16_t>(1 + characters.size()), '\r');
  }
}

bool holds_quote(const longname::Arguments& arguments, std::string_view text) {
  for (char c : text) {
    if (arguments.quote_chars.test(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<platform::console::Console> console = platform::console::Console::in_memory();
  platform::pc::Machine machine(drive().config(), *console);
  runtime::Runtime runtime(machine);
  longname::LongNameLayer layer(runtime, machine);
  layer.init_long_name_layer();
  lay_tail(machine.memory(), input);
  longname::Arguments& arguments = layer.arguments;
  if (input[1] != 0) arguments.quote_chars.set(static_cast<uint8_t>(input[1]));

  fuzz::expect(layer.redirect.runs_long_version(runtime::slot::arg_count) &&
                   layer.redirect.runs_long_version(runtime::slot::arg_string),
               "the long-name scan is not installed");

  const uint16_t count = runtime.ArgCount();
  // The scan that finds argument n passes every argument before it, so one text beyond the
  // count stands for all the numbers beyond it; the extremes are tried as well.
  std::vector<int16_t> numbers = {INT16_MIN, -1, INT16_MAX};
  for (int16_t n = 1; n <= static_cast<int16_t>(count) + 1; ++n) numbers.push_back(n);
  for (const int16_t n : numbers) {
    const runtime::LString argument = runtime.ArgString(n);
    fuzz::expect(!holds_quote(arguments, argument.view()), "an argument holds a quote character");
    fuzz::expect(argument.empty() != (n >= 1 && n <= count),
                 "ArgCount differs from the arguments that hold text");
  }
  return 0;
}
