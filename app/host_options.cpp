#include "app/host_options.h"

#include <string_view>

namespace app {
namespace {

constexpr std::string_view usage =
    "Usage: velko [sid_filename [tune_number]]\n"
    "\n"
    "Shows the header of a Commodore 64 PSID music file and changes its default tune,\n"
    "the tune a player starts with. Only that one byte of the file is written.\n"
    "\n"
    "  sid_filename  the PSID file; without it, Velko asks for one\n"
    "  tune_number   the new default tune, from 1 to the file's number of tunes, decimal\n"
    "                or hexadecimal after a \"$\" ($0A); without it, Velko asks for one\n"
    "                after the report\n"
    "\n"
    "An empty answer at either prompt ends the run and leaves the file as it is.\n"
    "A name that holds blanks goes in double quotes:  velko \"my tune.sid\" 3\n"
    "A file named like an option is reached with its directory:  velko ./--help\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "The manual page tells the rest: man velko\n";

}  // namespace

std::optional<std::string> host_option_text(int argc, const char* const* argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--help") return std::string(usage);
  if (option == "--version") return "velko " VELKO_VERSION "\n";
  return std::nullopt;
}

}  // namespace app
