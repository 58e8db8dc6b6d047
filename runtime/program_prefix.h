// What a program reads from its segment prefix: the command tail, and its own path, which
// DOS keeps behind the strings of the environment block that the prefix names.
#pragma once
#include <string>

#include "platform/machine/memory.h"
#include "runtime/lstring.h"

namespace platform::pc {
class Machine;
}

namespace runtime {

// The characters of the command tail whose length byte stands at `at` (80h in the prefix),
// at most the 127 that the prefix has room for.
std::string command_tail(const platform::machine::RealMemory& memory, platform::machine::FarPtr at);

// The path behind the environment's strings, their closing empty string and a 16-bit word,
// at most 255 characters; empty when the block does not end within the 32 KiB DOS allows.
LString program_path(const platform::machine::RealMemory& memory);
// The running program's path, as above, put in its place first where the machine asks the
// host for it only when it is read.
LString program_path(platform::pc::Machine& machine);

}  // namespace runtime
