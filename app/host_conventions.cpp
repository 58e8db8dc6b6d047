#include "app/host_conventions.h"

#include "app/host_options.h"

namespace app {
namespace {

bool set_and_not_empty(const char* value) { return value != nullptr && *value != '\0'; }

// The version, then the copyright and the licence as GNU programs print them.
std::string version_text() {
  return "velko " VELKO_VERSION "\n"
         "Copyright (C) 2026 Velko maintainers\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// A terminal named dumb, or none named, takes no escape sequence.
bool names_a_capable_terminal(const char* term) {
  return set_and_not_empty(term) && std::string_view(term) != "dumb";
}

// NO_COLOR of any value but the empty one asks for no colour (no-color.org).
bool allows_colour(const char* no_color) { return !set_and_not_empty(no_color); }

constexpr HostConvention conventions[] = {
    {.name = "--help", .place = Place::only_argument, .help = "show this text", .text = help_text},
    {.name = "--version", .place = Place::only_argument, .help = "show the version and the licence", .text = version_text},
    {.name = "TERM",
     .place = Place::environment,
     .wish = &platform::console::TerminalWishes::escape_sequences,
     .grants = names_a_capable_terminal,
     .colour_terminal = "xterm-256color"},
    {.name = "NO_COLOR",
     .place = Place::environment,
     .wish = &platform::console::TerminalWishes::colours,
     .grants = allows_colour,
     .colour_terminal = nullptr},
};

}  // namespace

std::span<const HostConvention> host_conventions() { return conventions; }

}  // namespace app
