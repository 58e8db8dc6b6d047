// The host's standard input and output as a run finds them, and what the environment asks
// of a terminal: read once by main, given to the host console as a plain value.
#pragma once
#include "platform/console/terminal_session.h"

namespace platform::console {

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

  // The descriptors' facts, asked of the host, with the wishes given. The keyboard is
  // asked too when the output is no terminal: on a terminal it then shows the questions.
  static HostTerminal probe(int in_fd, int out_fd, TerminalWishes wishes = {});
};

}  // namespace platform::console
