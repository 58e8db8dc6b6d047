// The search of a file along a list of directories, each candidate tested with the
// long-name attribute query so that names and directories may be long and hold blanks.
#include "longname/path_search.h"

#include <array>
#include <string_view>

#include "longname/dos_services.h"
#include "longname/path_strings.h"
#include "longname/redirect.h"
#include "platform/machine/registers.h"
#include "runtime/runtime.h"

namespace longname {

namespace {

constexpr uint16_t attribute_query = 0x7143;
constexpr uint16_t attribute_volume_label = 0x08;
constexpr uint16_t attribute_directory = 0x10;

// A candidate under construction: the working area, where its characters go while the
// room lasts; a character that finds no room is dropped.
class Candidate {
 public:
  Candidate(char* area, uint8_t room) : area_(area), full_room_(room), room_(room) {}

  void clear() {
    length_ = 0;
    room_ = full_room_;
    area_[0] = '\0';
  }
  void store(char c) {
    if (room_ == 0) return;
    area_[length_++] = c;
    --room_;
  }
  void store(const char* text) {
    while (*text != '\0') store(*text++);
  }
  // Behind a directory entry, unless it already ends in a colon or a backslash. An empty
  // entry becomes a lone backslash: the root of the current drive.
  void separate() {
    const char last = length_ == 0 ? '\0' : area_[length_ - 1];
    if (last != ':' && last != '\\') store('\\');
  }
  void terminate() { area_[length_] = '\0'; }
  const char* text() const { return area_; }
  uint8_t room() const { return room_; }

 private:
  char* area_;
  uint8_t full_room_;
  uint8_t room_;
  uint16_t length_ = 0;
};

}  // namespace

PathSearch::PathSearch(DosServices& dos, Redirect& redirect) : dos_(dos), redirect_(redirect) {}

void PathSearch::add_long_versions(runtime::RoutingTable& long_versions) {
  long_versions.at<runtime::slot::search_path>() =
      [this](const runtime::LString& name, const runtime::LString& dir_list) {
        return SearchPath(name, dir_list);
      };
}

runtime::LString PathSearch::SearchPath(const runtime::LString& name,
                                        const runtime::LString& dir_list) {
  std::array<char, 256> name_copy;
  std::array<char, 256> list_copy;
  to_zero_terminated(name, name_copy.data());
  to_zero_terminated(dir_list, list_copy.data());
  std::array<char, 256> working_area;
  if (!ScanDirList(working_area.data(), 255, name_copy.data(), list_copy.data())) {
    return redirect_.fall_back<runtime::slot::search_path>()(name, dir_list);
  }
  return from_zero_terminated(working_area.data());
}

bool PathSearch::ScanDirList(char* working_area, uint8_t room, const char* name,
                             const char* dir_list) {
  Candidate candidate(working_area, room);
  candidate.clear();
  const char* position = dir_list;
  for (;;) {
    candidate.store(name);
    candidate.terminate();
    const Answer answer = query_attributes(candidate.text(), candidate.room());
    if (answer.found) return true;
    if (answer.unsupported) return false;
    candidate.clear();
    if (*position == '\0') return true;
    while (*position != '\0' && *position != ';') candidate.store(*position++);
    if (*position == ';') ++position;
    candidate.separate();
  }
}

// Raised with a record of its own, so the layer's shared record keeps what the caller's
// last call left there. CX is the room counter of the scan; the get query does not read
// it, and a DOS that does not know the function hands it back unchanged.
PathSearch::Answer PathSearch::query_attributes(const char* candidate, uint8_t room) {
  platform::machine::Registers regs;
  regs.ax = attribute_query;
  regs.bx = 0;
  regs.cx = room;
  regs = dos_.route().call_with_name(regs, candidate);
  const bool plain_file = (regs.cx & (attribute_directory | attribute_volume_label)) == 0;
  if (!regs.carry() && plain_file) return {.found = true};
  return {.unsupported = regs.ax == lfn_unsupported_code || regs.ax == attribute_query};
}

}  // namespace longname
