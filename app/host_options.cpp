/*
 * Answers a lone option and composes the help from one table, so an option's row added there is
 * answered and, given a help line, listed. For --help, host_option_text() comes back to
 * help_text() through the row's function.
 */
#include "app/host_options.h"

#include <algorithm>
#include <string_view>

#include "app/host_conventions.h"

namespace app {
namespace {

constexpr std::string_view usage_head =
    "Usage: velko [sid_filename [tune_number]]\n"
    "\n"
    "Shows the header of a Commodore 64 PSID music file and changes its default tune,\n"
    "the tune a player starts with. Only that one byte of the file is written.\n"
    "\n"
    "  sid_filename  the PSID file; without it, Velko asks for one\n"
    "  tune_number   the new default tune, from 1 to the file's number of tunes,\n"
    "                decimal or hexadecimal after a \"$\" ($0A); without it, Velko\n"
    "                asks for one after the report\n"
    "\n"
    "An empty answer at either prompt ends the run and leaves the file as it is.\n"
    "A name that holds blanks goes in double quotes:  velko \"my tune.sid\" 3\n"
    "A file named like an option is reached with its directory:  velko ./--help\n"
    "\n";
constexpr std::string_view usage_tail =
    "\n"
    "See velko(1) for more: man velko\n";

// The lines in one column, two blanks behind the longest name.
std::string convention_lines() {
  size_t width = 0;
  for (const HostConvention& c : host_conventions()) {
    if (!c.help.empty()) width = std::max(width, c.name.size());
  }
  std::string lines;
  for (const HostConvention& c : host_conventions()) {
    if (c.help.empty()) continue;
    // Both loops skip the same rows, so width is never below this name's size and the unsigned
    // subtraction cannot wrap: --version sets 9, and --help gets 9 + 2 - 6 = 5 blanks.
    lines += "  " + std::string(c.name) + std::string(width + 2 - c.name.size(), ' ') + std::string(c.help) + "\n";
  }
  return lines;
}

}  // namespace

std::string help_text() { return std::string(usage_head) + convention_lines() + std::string(usage_tail); }

std::optional<std::string> host_option_text(int argc, const char* const* argv) {
  // The count includes the program's own name, so "velko --help 3" has 3 and gets no answer.
  if (argc != 2) return std::nullopt;
  for (const HostConvention& c : host_conventions()) {
    // The place is tested first because a variable's row has a null text, which must not be called
    // for "velko TERM".
    if (c.place == Place::only_argument && c.name == argv[1]) return c.text();
  }
  return std::nullopt;
}

}  // namespace app
