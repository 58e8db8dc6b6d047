// The disk transfer area and the classic directory search: 1Ah, 2Fh, 4Eh, 4Fh. The search
// matches short names with ? and * and the attribute mask; what it finds is written into
// the disk transfer area as DOS lays it out.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/dos/dos_attributes.h"
#include "platform/dos/dos_kernel.h"
#include "platform/dos/dos_time.h"
#include "platform/dos/search_table.h"
#include "platform/names/short_names.h"

namespace platform::dos {

namespace {

using machine::Registers;

namespace attr = dos_attributes;

// The disk transfer area: 21 bytes of search state, then the entry found.
constexpr uint16_t state_drive = 0x00;   // drive + 1
constexpr uint16_t state_search = 0x01;  // search number + 1; 0: no search
constexpr uint16_t state_next = 0x03;    // the entry to look at next
constexpr uint16_t state_size = 0x15;
constexpr uint16_t found_attributes = 0x15;
constexpr uint16_t found_time = 0x16;
constexpr uint16_t found_date = 0x18;
constexpr uint16_t found_size = 0x1A;
constexpr uint16_t found_name = 0x1E;
constexpr uint16_t found_name_size = 13;

// The entries that the mask lets through: hidden, system and directory entries only when
// asked for; no drive of this machine has a volume label.
bool admits(uint8_t mask, uint8_t attributes) {
  return (attributes & (attr::hidden | attr::system | attr::directory) & ~mask) == 0;
}

void write_found(DosKernel& kernel, std::string_view short_name, uint8_t attributes, const FileStatus& status) {
  machine::RealMemory& memory = kernel.memory();
  const machine::FarPtr dta = kernel.dta();
  const dos_time::Stamp stamp = dos_time::stamp_for(status.modified);
  memory.write8(dta + found_attributes, attributes);
  memory.write16(dta + found_time, stamp.time);
  memory.write16(dta + found_date, stamp.date);
  memory.write32(dta + found_size, static_cast<uint32_t>(std::min<uint64_t>(status.size, 0xFFFFFFFF)));
  for (uint16_t i = 0; i < found_name_size; ++i) memory.write8(dta + static_cast<uint16_t>(found_name + i), 0);
  memory.write_string(dta + found_name, short_name);
}

// A subdirectory's entries begin with "." and "..", itself and its parent, which a search
// finds first when its mask lets directories through. DOS gives both the stamp written when
// the subdirectory was made; here both carry the subdirectory's own stamp, the one that its
// entry in the parent shows.
constexpr std::string_view dot_entries[] = {".", ".."};

size_t dots_of(const Search& search) { return search.subdirectory ? std::size(dot_entries) : 0; }

bool found_dot(DosKernel& kernel, const Search& search, std::string_view dot) {
  if (!admits(search.attributes, attr::directory) || !names::short_names::matches(search.pattern, dot)) return false;
  DosResult<FileStatus> status = kernel.host().status(search.directory);
  if (!status || status->kind != FileKind::directory) return false;
  status->size = 0;
  write_found(kernel, dot, attr::directory, *status);
  return true;
}

bool found_entry(DosKernel& kernel, const Search& search, const DirectoryEntry& entry) {
  if (!names::short_names::matches(search.pattern, entry.short_name)) return false;
  const std::string path = joined(search.directory, entry.host_name);
  const DosResult<FileStatus> status = kernel.host().status(path);
  if (!status || status->kind == FileKind::missing) return false;
  const uint8_t attributes = attr::of(kernel.host(), path, *status);
  if (!admits(search.attributes, attributes)) return false;
  write_found(kernel, entry.short_name, attributes, *status);
  return true;
}

// Looks for the next match from entry `next` on and leaves the search's state in the DTA.
void continue_search(DosKernel& kernel, Registers& regs, uint16_t number, uint16_t next) {
  const Search* search = kernel.searches().find(number);
  if (search == nullptr || search->attributes == attr::volume_label) return fail(regs, DosError::no_more_files);
  // A directory that can no longer be listed, like an entry that can no longer be looked at,
  // has nothing more to find.
  const DosResult<std::span<const DirectoryEntry>> entries = kernel.paths().names().entries(search->directory);
  if (!entries) return fail(regs, DosError::no_more_files);
  // The position counts the dot entries first, then the directory's names.
  const size_t dots = dots_of(*search);
  const size_t end = dots + entries->size();
  for (size_t i = next; i < end; ++i) {
    const bool found =
        i < dots ? found_dot(kernel, *search, dot_entries[i]) : found_entry(kernel, *search, (*entries)[i - dots]);
    if (!found) continue;
    kernel.memory().write16(kernel.dta() + state_next, static_cast<uint16_t>(i + 1));
    regs.ax = 0;
    return succeed(regs);
  }
  kernel.memory().write16(kernel.dta() + state_next, static_cast<uint16_t>(end));
  fail(regs, DosError::no_more_files);
}

void set_dta(DosKernel& kernel, Registers& regs) { kernel.set_dta(ds_dx(regs)); }

void get_dta(DosKernel& kernel, Registers& regs) {
  regs.es = kernel.dta().segment;
  regs.bx = kernel.dta().offset;
}

// Splits a pattern after its last separator or drive colon.
size_t pattern_start(std::string_view path) {
  const size_t last = path.find_last_of("\\/:");
  return last == std::string_view::npos ? 0 : last + 1;
}

// 4Eh: DS:DX the pattern, CX the attribute mask.
void find_first(DosKernel& kernel, Registers& regs) {
  const DosResult<std::string> name = kernel.name_at(ds_dx(regs));
  if (!name) return fail(regs, name.error());
  const size_t start = pattern_start(*name);
  // "." after the directory part names the directory itself: the current one when empty.
  const DosResult<Location> directory = kernel.paths().resolve(name->substr(0, start) + ".", NameStyle::classic);
  if (!directory) return fail(regs, directory.error());
  // A directory whose status the host will not give is not known to be one.
  const std::string host_directory = kernel.paths().host_path(*directory);
  const DosResult<FileStatus> status = kernel.host().status(host_directory);
  if (!status || status->kind != FileKind::directory) return fail(regs, DosError::path_not_found);
  const std::string pattern = names::short_names::parse_classic(std::string_view(*name).substr(start));
  const Search search{directory->drive, host_directory, pattern, regs.cl(), !directory->is_root()};
  const uint16_t number = kernel.searches().number_for(search);
  machine::RealMemory& memory = kernel.memory();
  for (uint16_t i = 0; i < state_size; ++i) memory.write8(kernel.dta() + i, 0);
  memory.write8(kernel.dta() + state_drive, static_cast<uint8_t>(directory->drive + 1));
  memory.write16(kernel.dta() + state_search, static_cast<uint16_t>(number + 1));
  if (pattern.empty()) return fail(regs, DosError::no_more_files);
  continue_search(kernel, regs, number, 0);
}

void find_next(DosKernel& kernel, Registers& regs) {
  const uint16_t search = kernel.memory().read16(kernel.dta() + state_search);
  if (search == 0) return fail(regs, DosError::no_more_files);
  continue_search(kernel, regs, static_cast<uint16_t>(search - 1), kernel.memory().read16(kernel.dta() + state_next));
}

constexpr FunctionRow rows[] = {
    {0x1A, set_dta}, {0x2F, get_dta}, {0x4E, find_first}, {0x4F, find_next},
};

}  // namespace

std::span<const FunctionRow> search_functions() { return rows; }

}  // namespace platform::dos
