// What a DOS command interpreter leaves for a program it starts: the command tail built
// from the host's arguments, the program path as a DOS path, and the prefix and
// environment block in memory.
#include "platform/machine/program_segment.h"

#include <algorithm>

#include "platform/names/cp437.h"
#include "platform/machine/machine_config.h"

namespace platform::machine {
namespace {

constexpr size_t tail_capacity = 126;
constexpr uint16_t tail_offset = 0x80;
constexpr uint16_t environment_word_offset = 0x2C;
constexpr std::string_view environment_strings[] = {"COMSPEC=C:\\COMMAND.COM"};

// True when each host component of an argument has a long name: the argument, converted,
// then names the same entries on the DOS side as on the host. Any other could name another
// entry there or none, and only such an argument is worth a look at the host's names.
bool names_as_written(std::string_view argument) {
  for (size_t start = 0; start <= argument.size();) {
    const size_t end = std::min(argument.find('/', start), argument.size());
    const std::string_view component = argument.substr(start, end - start);
    if (!component.empty() && !names::cp437::name_from_utf8(component)) return false;
    start = end + 1;
  }
  return true;
}

// An argument as it would be typed at the DOS prompt, in code page 437. One that already
// carries a double quote is the user's own DOS quoting and passes untouched, unless it
// names a host entry, which then comes as its DOS path.
std::string as_typed(const std::string& argument, const ArgumentPath& dos_path) {
  std::optional<std::string> word;
  if (dos_path && !names_as_written(argument)) word = dos_path(argument);
  if (!word) word = names::cp437::from_utf8_lossy(argument);
  const bool needs_quotes = word->find(' ') != std::string::npos && word->find('"') == std::string::npos;
  return needs_quotes ? '"' + *word + '"' : *word;
}

// The environment block sits below the prefix; a program path longer than the room left
// is cut so that it cannot run into the prefix.
size_t path_room(size_t strings_size) {
  const size_t block_size = size_t{psp_segment - environment_segment} * 16;
  const size_t fixed = strings_size + 1 + 2 + 1;  // empty string, word, path's zero
  return block_size > fixed ? block_size - fixed : 0;
}

}  // namespace

std::string command_tail_for(const std::vector<std::string>& host_arguments, const ArgumentPath& dos_path) {
  std::string tail;
  // A tail has no form for an empty word: under the long-name rules "" opens two quote
  // levels and under the short ones it is two characters, and a blank alone would let the
  // next word take its place. The words end before it, so that an empty first argument
  // stays a missing one and no later word is ever taken for it.
  for (const auto& argument : host_arguments) {
    if (argument.empty()) break;
    tail += ' ' + as_typed(argument, dos_path);
  }
  if (tail.size() > tail_capacity) tail.resize(tail_capacity);
  return tail;
}

std::string dos_path_for(std::string_view host_absolute_path) {
  std::string path = "C:";
  for (const char c : names::cp437::from_utf8_lossy(host_absolute_path)) {
    const bool separator = c == '/';
    if (separator && path.back() == '\\') continue;  // "//" names one separator
    path.push_back(separator ? '\\' : c);
  }
  if (path.size() == 2) path.push_back('\\');
  return path;
}

void write_program_prefix(RealMemory& memory, std::string_view command_tail,
                          std::string_view program_path) {
  const std::string_view tail = command_tail.substr(0, tail_capacity);
  const FarPtr tail_at{psp_segment, tail_offset};
  memory.write8(tail_at, static_cast<uint8_t>(tail.size()));
  memory.write_block(tail_at + 1, {reinterpret_cast<const uint8_t*>(tail.data()), tail.size()});
  memory.write8(tail_at + static_cast<uint16_t>(1 + tail.size()), '\r');
  memory.write16({psp_segment, environment_word_offset}, environment_segment);

  FarPtr at{environment_segment, 0};
  for (const auto text : environment_strings) {
    memory.write_string(at, text);
    at = at + static_cast<uint16_t>(text.size() + 1);
  }
  memory.write8(at, 0);
  // The word behind the strings counts the strings that follow: the program path alone.
  memory.write16(at + 1, 1);
  write_program_path(memory, program_path);
}

void write_program_path(RealMemory& memory, std::string_view program_path) {
  size_t strings_size = 0;
  for (const auto text : environment_strings) strings_size += text.size() + 1;
  const FarPtr at{environment_segment, static_cast<uint16_t>(strings_size + 1 + 2)};
  memory.write_string(at, program_path.substr(0, path_room(strings_size)));
}

}  // namespace platform::machine
