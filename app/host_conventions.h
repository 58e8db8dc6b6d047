// The host's conventions that Velko follows, in one table: the options every Linux tool
// answers and the environment variables that say what a terminal may receive, each with
// where it may stand and its line in --help. Reading the process, the text of --help and
// the environment that the binary's tests give their child follow from the table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/console/host_terminal.h"

namespace app {

// Where a convention may stand.
enum class Place : uint8_t {
  only_argument,  // an option, answered when it is the whole command line; anywhere else it is a name
  environment,    // a variable of the process's environment
};

struct HostConvention {
  std::string_view name;
  Place place;
  std::string_view help = {};  // its line in --help, after the name; empty: none
  // An option: what it prints; no machine starts for it.
  std::string (*text)() = nullptr;
  // A variable: the terminal wish it decides, from its value (null when unset).
  bool platform::console::TerminalWishes::*wish = nullptr;
  bool (*grants)(const char* value) = nullptr;
  // A variable: its value on a colour terminal, null for unset.
  const char* colour_terminal = nullptr;
};

std::span<const HostConvention> host_conventions();

}  // namespace app
