// DOS paths resolved over the host directories of the machine's drives.
#include "platform/dos/dos_paths.h"

#include <algorithm>

#include "platform/names/cp437.h"
#include "platform/dos/host_files.h"
#include "platform/names/short_names.h"

namespace platform::dos {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The components of a path between its separators: both of DOS's, or the host's slash,
// since a host name may hold a backslash.
std::vector<std::string> split(std::string_view path, std::string_view separators = "\\/") {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && separators.find(path[end]) == std::string_view::npos) ++end;
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A name added to a host path as joined adds it.
void add_component(std::string& path, std::string_view name) {
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
}

// A directory on the way that is gone is a path that is not found.
DosError on_the_way(DosError error) { return error == DosError::file_not_found ? DosError::path_not_found : error; }

const DirectoryEntry* find_host_name(std::span<const DirectoryEntry> entries, const std::string& host_name) {
  const auto it =
      std::find_if(entries.begin(), entries.end(), [&](const DirectoryEntry& e) { return e.host_name == host_name; });
  return it == entries.end() ? nullptr : &*it;
}

// The host name of the first of a directory's entries that matches, nullopt when none does.
DosResult<std::optional<std::string>> first_match(const DosResult<std::span<const DirectoryEntry>>& entries,
                                                  auto&& matches) {
  if (!entries) return entries.error();
  const auto it = std::find_if(entries->begin(), entries->end(), matches);
  if (it == entries->end()) return std::nullopt;
  return it->host_name;
}

// The host name of the entry of the directory's names that a component matches, in the
// order of NameStyle. A long name is matched against the listing alone: a short name that
// is no alias is the upper-cased long name of its entry, so only a component of an alias's
// form can match a short name and no long name, and only then are the directory's short
// names needed. An entry without a long name is reached by its alias alone.
DosResult<std::optional<std::string>> listed_match(ShortNameCache& names, const std::string& directory,
                                                   std::string_view component, NameStyle style,
                                                   const FileStatus* seen) {
  if (style == NameStyle::classic) {
    return first_match(names.entries(directory, seen),
                       [&](const DirectoryEntry& e) { return e.short_name == component; });
  }
  DosResult<std::optional<std::string>> found = names.long_name_match(directory, component, seen);
  if (!found || *found || !names::short_names::has_alias_form(component)) return found;
  return first_match(names.entries(directory, seen), [&](const DirectoryEntry& e) {
    return names::short_names::equal_ignoring_case(e.short_name, component);
  });
}

// A host path's components, "." dropped and ".." taken back, as the kernel would walk them.
std::vector<std::string> walked_components(std::string_view path) {
  std::vector<std::string> parts;
  for (std::string& part : split(path, "/")) {
    if (part == ".") continue;
    if (part != "..") {
      parts.push_back(std::move(part));
    } else if (!parts.empty()) {
      parts.pop_back();
    }
  }
  return parts;
}

// The working directory comes from getcwd and the drive roots from the configuration, both
// as the host names them, so comparing their components is enough.
std::vector<std::string> components_below(std::string_view root, std::string_view directory) {
  const std::vector<std::string> base = walked_components(root);
  std::vector<std::string> parts = walked_components(directory);
  // Outside the drive, its root stands in.
  if (parts.size() < base.size() || !std::equal(base.begin(), base.end(), parts.begin())) return {};
  parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(base.size()));
  return parts;
}

}  // namespace

std::vector<std::string> Location::components() const {
  std::vector<std::string> all = directories;
  if (!host_name.empty()) all.push_back(host_name);
  return all;
}

DosPaths::DosPaths(const machine::MachineConfig& config, HostFiles& host)
    : drives_(drive_count), host_(host), names_(host) {
  for (const machine::DriveMapping& mapping : config.drives) {
    const int number = names::short_names::upper_letter(mapping.letter) - 'A';
    if (number >= 0 && number < drive_count) drives_[slot(number)] = Drive{mapping.host_root, mapping.long_names, {}, {}};
  }
  if (!drives_[2]) drives_[2] = Drive{"/", true, {}, {}};
  Drive& c = *drives_[2];
  c.current = components_below(c.root, config.working_directory);
  // A directory whose status the host will not give is one the machine cannot know again.
  const DosResult<FileStatus> status =
      config.working_directory.empty() ? DosError::path_not_found : host_.status(host_path(2, c.current));
  const bool found = status && status->kind == FileKind::directory;
  c.started_in = found ? StartDirectory{false, status->device, status->inode} : StartDirectory{true, 0, 0};
}

void DosPaths::select_drive(int drive_number) {
  if (drive(drive_number) != nullptr) current_drive_ = drive_number;
}

const Drive* DosPaths::drive(int number) const {
  if (number < 0 || number >= drive_count || !drives_[slot(number)]) return nullptr;
  return &*drives_[slot(number)];
}

int DosPaths::drive_of(std::string_view dos_path) const {
  if (dos_path.size() < 2 || dos_path[1] != ':') return current_drive_;
  const int number = names::short_names::upper_letter(dos_path[0]) - 'A';
  return drive(number) != nullptr ? number : -1;
}

// Each level is looked up in the directory that the level before reached, and the status
// read on the way to a directory tells the names of that directory whether it changed, so
// that no directory of the path is asked for twice.
DosResult<Location> DosPaths::resolve(std::string_view dos_path, NameStyle style) {
  Location out;
  out.drive = drive_of(dos_path);
  if (out.drive < 0) return DosError::invalid_drive;
  const std::string_view rest = dos_path.size() >= 2 && dos_path[1] == ':' ? dos_path.substr(2) : dos_path;
  const bool absolute = !rest.empty() && is_separator(rest[0]);
  const std::vector<std::string> parts = split(rest);
  if (parts.empty() && !absolute) return DosError::path_not_found;
  std::vector<std::string> directories;
  FileStatus reached;  // the status of the directory reached, when the walk read it
  if (!absolute) {
    DosResult<std::vector<std::string>> current = current_directory(out.drive, &reached);
    if (!current) return current.error();
    directories = std::move(*current);
  }
  std::string here = host_path(out.drive, directories);
  const size_t walked = style == NameStyle::long_name ? reach_as_written(parts, directories, here, reached) : 0;
  for (size_t i = walked; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const std::string component = style == NameStyle::classic ? names::short_names::parse_classic(parts[i]) : parts[i];
    if (component == "." || component == "..") {
      // ".." at a drive's root stays at the root, as DOS does.
      if (component == ".." && !directories.empty()) {
        directories.pop_back();
        here = host_path(out.drive, directories);
        reached = {};
      }
      continue;
    }
    const FileStatus* seen = reached.kind == FileKind::directory ? &reached : nullptr;
    DosResult<std::optional<Match>> found = lookup(here, component, style, seen);
    if (!found) return on_the_way(found.error());
    if (last) {
      out.dos_name = component;
      out.exists = found->has_value();
      out.status = out.exists ? (*found)->status : FileStatus{};
      out.host_name = out.exists ? std::move((*found)->host_name) : names::cp437::to_utf8(component);
      out.directories = std::move(directories);
      return out;
    }
    if (!*found) return DosError::path_not_found;
    Match& match = **found;
    add_component(here, match.host_name);
    directories.push_back(std::move(match.host_name));
    // A directory on the way whose status the host will not give is not known to be one.
    if (match.status.kind == FileKind::missing) {
      const DosResult<FileStatus> status = host_.status(here);
      match.status = status ? *status : FileStatus{};
    }
    if (match.status.kind != FileKind::directory) return DosError::path_not_found;
    reached = match.status;
  }
  // The path ends in "." or "..", or names the root: the directory reached is the target.
  out.exists = true;
  if (!directories.empty()) {
    out.host_name = directories.back();
    directories.pop_back();
  }
  out.directories = std::move(directories);
  return out;
}

// Directories named by their own bytes are the host entries of those bytes, each found by
// the status of its name, so a status of the deepest that shows a directory tells that the
// walk of every level would have reached it. "." changes nothing on the way. Left to the
// walk are a path with "..", which must first find the directory it leaves, and one whose
// first directory the kept names show to be absent as written. The count of the parts
// reached, all but the last: 0 when the host does not reach them so.
size_t DosPaths::reach_as_written(const std::vector<std::string>& parts, std::vector<std::string>& directories,
                                  std::string& here, FileStatus& reached) {
  const auto first = std::find_if(parts.begin(), parts.end(), [](const std::string& part) { return part != "."; });
  if (parts.size() < 2 || first >= parts.end() - 1 ||
      names_.lacks(here, *first, reached.kind == FileKind::directory ? &reached : nullptr)) {
    return 0;
  }
  std::string deepest = here;
  std::vector<std::string> names;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == ".." || !std::all_of(part.begin(), part.end(), names::cp437::is_long_name_code)) return 0;
    names.push_back(names::cp437::to_utf8(part));
    add_component(deepest, names.back());
  }
  if (names.empty()) return 0;
  const DosResult<FileStatus> status = host_.status(deepest);
  if (!status || status->kind != FileKind::directory) return 0;
  directories.insert(directories.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
  here = std::move(deepest);
  reached = *status;
  return parts.size() - 1;
}

// A path is made in one string, as joined would join its components one by one.
std::string DosPaths::host_path(int drive_number, const std::vector<std::string>& components,
                                std::string_view last) const {
  std::string path = drive(drive_number)->root;
  size_t size = path.size() + last.size() + 1;
  for (const std::string& component : components) size += component.size() + 1;
  path.reserve(size);
  for (const std::string& component : components) add_component(path, component);
  if (!last.empty()) add_component(path, last);
  return path;
}

std::string DosPaths::host_path(const Location& at) const { return host_path(at.drive, at.directories, at.host_name); }

std::string DosPaths::host_directory(const Location& at) const { return host_path(at.drive, at.directories); }

// A component that holds a code no long name holds (a wildcard, a quote, a control code)
// names no entry: no long name holds it and no short name either, and the host name of the
// same bytes has its alias alone, so a wildcard is never matched as a literal character.
// Every other code has exactly one host form, its glyph, so a long name as written is the
// host entry of the same bytes and the host is asked for that one entry, unless the names
// kept of the unchanged directory show that it holds none; the directory's listing is
// needed only for a name not found that way. Short names are always matched
// against the directory's names, since an entry's alias need not be the host name of the
// same letters.
DosResult<std::optional<Match>> DosPaths::lookup(const std::string& directory, std::string_view component,
                                                 NameStyle style, const FileStatus* seen) {
  if (!std::all_of(component.begin(), component.end(), names::cp437::is_long_name_code)) return std::nullopt;
  if (style == NameStyle::long_name && !names_.lacks(directory, component, seen)) {
    std::string host_name = names::cp437::to_utf8(component);
    // Not there as written, or the host would not say: then the names decide.
    const DosResult<FileStatus> status = host_.status(joined(directory, host_name));
    if (status && status->kind != FileKind::missing) return Match{std::move(host_name), *status};
  }
  DosResult<std::optional<std::string>> listed = listed_match(names_, directory, component, style, seen);
  if (!listed) return listed.error();
  if (!*listed) return std::nullopt;
  return Match{std::move(**listed), {}};
}

DosResult<std::string> DosPaths::dos_names(int drive_number, const std::vector<std::string>& components,
                                           NameStyle style) {
  std::string names;
  std::vector<std::string> walked;
  for (const std::string& component : components) {
    const DosResult<std::optional<std::string>> name = dos_name(host_path(drive_number, walked), component, style);
    if (!name) return on_the_way(name.error());
    if (!*name) return DosError::path_not_found;
    if (!names.empty()) names += '\\';
    names += **name;
    walked.push_back(component);
  }
  return names;
}

std::optional<std::string> DosPaths::dos_path_of(std::string_view host, NameStyle style) {
  constexpr int drive_c = 2;
  const Drive* c = drive(drive_c);
  if (c == nullptr || host.empty()) return std::nullopt;
  // Whatever keeps the kernel from naming the entry, the argument passes as written.
  const bool absolute = host.front() == '/';
  std::vector<std::string> walked;
  if (!absolute) {
    DosResult<std::vector<std::string>> current = current_directory(drive_c);
    if (!current) return std::nullopt;
    walked = std::move(*current);
  }
  // One status tells whether the path names anything at all, so that an argument that
  // names nothing, such as a DOS path, passes as written without a directory listed.
  const std::string whole = absolute ? std::string(host) : joined(host_path(drive_c, walked), host);
  const DosResult<FileStatus> status = host_.status(whole);
  if (!status || status->kind == FileKind::missing) return std::nullopt;
  std::vector<std::string> parts = split(host, "/");
  if (absolute) {
    // The drive's root need not be the host's: the path must lie below it.
    const std::vector<std::string> root = split(c->root, "/");
    if (parts.size() < root.size() || !std::equal(root.begin(), root.end(), parts.begin())) return std::nullopt;
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(root.size()));
  }
  std::vector<std::string> names;
  for (const std::string& part : parts) {
    if (part == "..") {
      if (walked.empty()) return std::nullopt;  // above the drive's root
      walked.pop_back();
    }
    if (part == "." || part == "..") {
      names.push_back(part);
      continue;
    }
    DosResult<std::optional<std::string>> name = dos_name(host_path(drive_c, walked), part, style);
    if (!name || !*name) return std::nullopt;
    names.push_back(std::move(**name));
    walked.push_back(part);
  }
  std::string out = absolute ? "C:\\" : "";
  for (size_t i = 0; i < names.size(); ++i) out += (i > 0 ? "\\" : "") + names[i];
  return out;
}

// The short names of a directory are needed only for the classic names and for the entries
// that have no long name; a long name is the entry's own when its lookup finds that entry.
DosResult<std::optional<std::string>> DosPaths::dos_name(const std::string& directory, const std::string& host_name,
                                                         NameStyle style) {
  std::optional<std::string> long_name = names::cp437::name_from_utf8(host_name);
  if (style == NameStyle::long_name && long_name) {
    const DosResult<std::optional<std::string>> match = names_.long_name_match(directory, *long_name);
    if (!match) return match.error();
    if (*match != host_name) return std::nullopt;
    return long_name;
  }
  const DosResult<std::span<const DirectoryEntry>> named = names_.entries(directory);
  if (!named) return named.error();
  const DirectoryEntry* entry = find_host_name(*named, host_name);
  if (entry == nullptr) return std::nullopt;
  return entry->short_name;
}

DosResult<std::vector<std::string>> DosPaths::current_directory(int drive_number, FileStatus* seen) {
  const Drive& at = *drives_[slot(drive_number)];
  if (at.started_in) {
    // The process's own working directory can be removed, or moved and another put in its
    // place, while its path is all the machine keeps of it; a directory whose status the
    // host will not give is not known to be the same.
    if (at.started_in->gone) return DosError::path_not_found;
    const DosResult<FileStatus> status = host_.status(host_path(drive_number, at.current));
    if (!status || status->kind != FileKind::directory || status->device != at.started_in->device ||
        status->inode != at.started_in->inode) {
      return DosError::path_not_found;
    }
    if (seen != nullptr) *seen = *status;
  }
  return at.current;
}

DosResult<std::string> DosPaths::current_names(int drive_number, NameStyle style) {
  const DosResult<std::vector<std::string>> current = current_directory(drive_number);
  if (!current) return current.error();
  return dos_names(drive_number, *current, style);
}

void DosPaths::set_current(const Location& directory) {
  Drive& at = *drives_[slot(directory.drive)];
  at.current = directory.components();
  at.started_in.reset();
}

bool DosPaths::holds_current(const Location& at) const {
  const std::vector<std::string>& current = drive(at.drive)->current;
  const std::vector<std::string> target = at.components();
  return target.size() <= current.size() && std::equal(target.begin(), target.end(), current.begin());
}

bool is_valid_long_name(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), names::cp437::is_long_name_code);
}

}  // namespace platform::dos
