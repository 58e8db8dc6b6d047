// The program segment prefix and the environment block, as a DOS command interpreter
// leaves them for a program: the command tail at 80h and the block's segment at 2Ch.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/memory.h"

namespace platform::machine {

// The DOS path, in code page 437, of the host entry that an argument names; nullopt when
// it names none.
using ArgumentPath = std::function<std::optional<std::string>(const std::string& host_argument)>;

// The command tail that a DOS command interpreter passes for these host arguments: each
// after one blank, one that holds a blank and no double quote enclosed in double quotes,
// converted to code page 437, the whole cut at 126 characters. The tail ends before the
// first empty argument, which no tail can hold in its place. An argument that could not
// reach a file as written (a host component holding a character the code page lacks, bytes
// that are not UTF-8, a control character raw or as its picture, or a character that no
// long name holds, such as a wildcard or a double quote) is passed as the path that
// `dos_path` gives for it, when it gives one; one that names no host entry passes as
// written, so that DOS quoting and DOS paths keep their meaning.
std::string command_tail_for(const std::vector<std::string>& host_arguments,
                             const ArgumentPath& dos_path = nullptr);

// A host absolute path as the DOS path of drive C: ("/usr/bin/velko" gives
// "C:\usr\bin\velko": the names are kept as written, in code page 437).
std::string dos_path_for(std::string_view host_absolute_path);

// Writes the prefix at psp_segment (command tail: length byte, characters, carriage
// return; environment segment at 2Ch) and the environment block at environment_segment
// (its strings, an empty string, a 16-bit word of 1, the program path).
void write_program_prefix(RealMemory& memory, std::string_view command_tail,
                          std::string_view program_path);
// Writes the program path in its place behind the environment block's strings.
void write_program_path(RealMemory& memory, std::string_view program_path);

}  // namespace platform::machine
