// The console of the host process: a terminal when standard output is one, plain text
// otherwise; keys one at a time when the keyboard is a terminal too, lines otherwise.
// However the process ends, what was written is out and the terminal is as it was found.
#include <memory>

#include "platform/console/console.h"
#include "platform/console/screen_console.h"
#include "platform/console/exit_guard.h"
#include "platform/console/host_terminal.h"
#include "platform/keys/line_keys.h"
#include "platform/console/plain_device.h"
#include "platform/console/terminal_device.h"
#include "platform/keys/terminal_keys.h"
#include "platform/console/terminal_session.h"

namespace platform::console {

namespace {

using Found = TerminalSession::Found;

// The output as the devices and the session treat it: a terminal that may have no escape
// sequence gets the plain text, with the terminal's own output processing left alone.
Found shown_on(const Found& out, TerminalWishes wishes) {
  Found shown = out;
  shown.terminal = out.terminal && wishes.escape_sequences;
  return shown;
}

std::unique_ptr<OutputDevice> device_for(const Found& out, TerminalWishes wishes) {
  if (!out.terminal) return std::make_unique<PlainDevice>(out.fd, false);
  if (!wishes.escape_sequences) return std::make_unique<PlainDevice>(out.fd, true);
  return std::make_unique<TerminalDevice>(out.fd, wishes.colours);
}

// A keyboard on a terminal whose echo goes elsewhere keeps the terminal's own line mode,
// so that the user sees what is typed.
bool raw_keys(const Found& in, const Found& out) { return in.terminal && out.terminal; }

std::unique_ptr<keys::KeySource> keys_for(int in_fd, bool raw) {
  if (raw) return std::make_unique<keys::TerminalKeys>(in_fd);
  return std::make_unique<keys::LineKeys>(in_fd);
}

class HostConsole : public ScreenConsole, private ExitGuard::Target {
 public:
  HostConsole(const Found& in, const Found& out, TerminalWishes wishes)
      : ScreenConsole(device_for(out, wishes), keys_for(in.fd, raw_keys(in, out))),
        session_(in, shown_on(out, wishes), raw_keys(in, out), wishes.colours),
        guard_(*this, session_.changed_terminal()) {}
  ~HostConsole() override { at_exit(); }

  void set_break_check(bool on) override {
    ScreenConsole::set_break_check(on);
    session_.set_break_check(on);
    guard_.set_break_check(on);
  }

 private:
  // The screen's last output must reach the terminal under the run's modes. exit() may
  // come here before the destructor does.
  void at_exit() override {
    if (ended_) return;
    ended_ = true;
    device().flush();
    session_.restore();
  }
  void at_signal() noexcept override { session_.restore(); }
  // The stop reset the terminal's attributes, or a shell may have.
  void at_continue() noexcept override {
    session_.resume();
    device().forget_attributes();
  }

  TerminalSession session_;
  ExitGuard guard_;
  bool ended_ = false;
};

}  // namespace

// The keyboard is read as a terminal only on a terminal's output, so only then is it asked
// whether it is one.
HostTerminal HostTerminal::probe(int in_fd, int out_fd, TerminalWishes wishes) {
  const Found out = TerminalSession::probe(out_fd);
  Found in{.fd = in_fd};
  if (out.terminal) in = TerminalSession::probe(in_fd);
  return {in, out, wishes};
}

std::unique_ptr<Console> Console::for_host(const HostTerminal& terminal) {
  return std::make_unique<HostConsole>(terminal.in, terminal.out, terminal.wishes);
}

}  // namespace platform::console
