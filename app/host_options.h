// The options every Linux tool answers before it does anything else, --help and --version.
// They are the host's conventions, not the program's: no machine starts for them, and any
// other command line is the program's own.
#pragma once
#include <optional>
#include <string>

namespace app {

// The text to print when the only argument is one of the options; nullopt otherwise.
std::optional<std::string> host_option_text(int argc, const char* const* argv);
// The usage, with a line for each convention that has one.
std::string help_text();

}  // namespace app
