// What the program takes from the host process it runs in: its arguments, where it was
// started, which binary it is, whether its standard ends are terminals and what the
// environment asks of a terminal. main reads them once; everything below takes them as this
// plain value, so a test can give any of it without changing its own process.
#pragma once
#include <string>
#include <vector>

#include "platform/terminal_session.h"

namespace platform {

// What the environment asks of a terminal: no escape sequence of any kind on a dumb
// terminal or where TERM is not set; no colour or blink where NO_COLOR is set.
struct TerminalWishes {
  bool escape_sequences = true;
  bool colours = true;
};

// The standard input and output as the run found them, and the wishes for them.
struct HostTerminal {
  TerminalSession::Found in, out;
  TerminalWishes wishes;

  // The descriptors' facts, asked of the host, with the wishes given.
  static HostTerminal probe(int in_fd, int out_fd, TerminalWishes wishes = {});
};

struct HostProcess {
  std::vector<std::string> arguments;  // the command line after the program's name
  std::string working_directory;       // as the host names it; "/" when it is gone
  std::string program_path;            // the running binary; empty when it cannot be told
  HostTerminal terminal;
};

}  // namespace platform
