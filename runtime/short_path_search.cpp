// The runtime's own path search: the name alone, then the name under each directory of a
// semicolon-separated list, each candidate tested with the attribute query 4300h.
#include "runtime/dos_route.h"
#include "runtime/runtime.h"
#include "runtime/short_versions.h"

namespace runtime {

namespace {

constexpr uint16_t attribute_volume_label = 0x08;
constexpr uint16_t attribute_directory = 0x10;

// The text as a service sees it: up to its first zero byte.
std::string_view up_to_zero(std::string_view text) { return text.substr(0, text.find('\0')); }

bool names_file(Runtime& runtime, const LString& candidate) {
  const platform::machine::Registers regs =
      runtime.dos().call_with_name(DosRoute::registers(0x4300), candidate.view());
  return !regs.carry() && (regs.cx & (attribute_directory | attribute_volume_label)) == 0;
}

LString SearchPath(Runtime& runtime, const LString& name, const LString& dir_list) {
  const std::string_view file = up_to_zero(name.view());
  const std::string_view list = up_to_zero(dir_list.view());
  LString candidate(file);
  size_t position = 0;
  while (!names_file(runtime, candidate)) {
    if (position >= list.size()) return {};
    const size_t end = std::min(list.find(';', position), list.size());
    // An empty entry leaves only the backslash: the root of the current drive.
    candidate.assign(list.substr(position, end - position));
    position = end + 1;
    if (candidate.empty() || (candidate[candidate.size()] != ':' &&
                              candidate[candidate.size()] != '\\')) {
      candidate += '\\';
    }
    candidate += file;
  }
  return candidate;
}

}  // namespace

void install_short_path_search(Runtime& runtime, RoutingTable& table) {
  table.at<slot::search_path>() = [&runtime](const LString& name, const LString& dir_list) {
    return SearchPath(runtime, name, dir_list);
  };
}

}  // namespace runtime
