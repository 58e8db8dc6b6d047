// The console of the host process: a terminal when standard output is one, plain text
// otherwise; keys one at a time when the keyboard is a terminal too, lines otherwise. When
// only the keyboard is a terminal, the screen is shown on that terminal as well from the
// first question on, so the user sees what is asked and what is typed, and standard output
// keeps its transcript. However the process ends, what was written is out and the terminal
// is as it was found.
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

// The terminal the keys come from, when the screen is not shown on one: the question and
// its echo belong where the user types. It is written on through standard input itself, as
// the terminal a shell hands on is open both ways; /dev/tty may be another terminal, and
// standard error may be redirected too.
bool asks_on_input(const Found& in, const Found& out) { return in.terminal && in.writable && !out.terminal; }

// A keyboard on a terminal whose echo goes elsewhere keeps the terminal's own line mode,
// so that the user sees what is typed.
bool raw_keys(const Found& in, const Found& shown) { return in.terminal && shown.terminal; }

std::unique_ptr<keys::KeySource> keys_for(int in_fd, bool raw) {
  if (raw) return std::make_unique<keys::TerminalKeys>(in_fd);
  return std::make_unique<keys::LineKeys>(in_fd);
}

class HostConsole : public ScreenConsole, private ExitGuard::Target {
 public:
  HostConsole(const Found& in, const Found& out, TerminalWishes wishes)
      : HostConsole(in, out, asks_on_input(in, out) ? in : out, wishes) {}
  ~HostConsole() override { at_exit(); }

  // The terminal of the keys is taken up only when the run first asks, so a run that asks
  // nothing leaves it alone, and one in the background is not stopped for it.
  std::string read_line() override {
    if (view_) {
      session_.take_up();
      show_also_on(std::move(view_));
    }
    return ScreenConsole::read_line();
  }

  void set_break_check(bool on) override {
    ScreenConsole::set_break_check(on);
    session_.set_break_check(on);
    guard_.set_break_check(on);
  }

 private:
  // `shown`: where the screen is shown. Standard output gets it from the start; the keys'
  // terminal, when it is shown there, only from the first question.
  HostConsole(const Found& in, const Found& out, const Found& shown, TerminalWishes wishes)
      : ScreenConsole(device_for(out, wishes), keys_for(in.fd, raw_keys(in, shown))),
        session_(in, shown_on(shown, wishes), raw_keys(in, shown), wishes.colours),
        guard_(*this, session_.changed_terminal()) {
    if (&shown == &out) {
      session_.take_up();
    } else {
      view_ = device_for(shown, wishes);
    }
  }

  // The screen's last output must reach the terminal under the run's modes. exit() may
  // come here before the destructor does.
  void at_exit() override {
    if (ended_) return;
    ended_ = true;
    flush();
    session_.restore();
  }
  void finish() override { at_exit(); }
  void at_signal() noexcept override { session_.restore(); }
  // The stop reset the terminal's attributes, or a shell may have.
  void at_continue() noexcept override {
    session_.resume();
    device().forget_attributes();
  }

  TerminalSession session_;
  ExitGuard guard_;
  std::unique_ptr<OutputDevice> view_;  // the keys' terminal, until the run first asks
  bool ended_ = false;
};

}  // namespace

HostTerminal HostTerminal::probe(int in_fd, int out_fd, TerminalWishes wishes) {
  return {TerminalSession::probe(in_fd), TerminalSession::probe(out_fd), wishes};
}

std::unique_ptr<Console> Console::for_host(const HostTerminal& terminal) {
  return std::make_unique<HostConsole>(terminal.in, terminal.out, terminal.wishes);
}

}  // namespace platform::console
