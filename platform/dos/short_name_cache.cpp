// The per-directory short names of the DOS kernel, kept in step with the host.
#include "platform/dos/short_name_cache.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "platform/names/cp437.h"
#include "platform/dos/host_files.h"
#include "platform/names/short_names.h"

namespace platform::dos {
namespace {

bool is_taken(const std::vector<DirectoryEntry>& entries, const std::string& short_name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const DirectoryEntry& e) { return e.short_name == short_name; });
}

// The entry of a host name, its short name still to be given.
DirectoryEntry named(std::string host_name) {
  std::optional<std::string> long_name = names::cp437::name_from_utf8(host_name);
  return {std::move(host_name), std::move(long_name), {}};
}

// What the alias of a name without a long name is made of: its code page 437 form with "?"
// for each character the code page lacks and each byte that is not UTF-8, which the alias
// writes as "_" like every other character that short names refuse.
std::string lossy_form(const DirectoryEntry& entry) { return names::cp437::from_utf8_lossy(entry.host_name); }

// The short name of one entry added to a directory whose other names are already fixed. A
// name without a long name always gets an alias: its lossy form is not its own name.
std::string next_short_name(const std::vector<DirectoryEntry>& entries, const DirectoryEntry& entry,
                            std::optional<uint32_t> alias_number) {
  if (entry.long_name) {
    const std::optional<std::string> itself = names::short_names::as_short_name(*entry.long_name);
    if (itself && !is_taken(entries, *itself)) return *itself;
  }
  const std::string basis = entry.long_name ? *entry.long_name : lossy_form(entry);
  if (alias_number && *alias_number > 0) {
    std::string wanted = names::short_names::alias(basis, *alias_number);
    if (!is_taken(entries, wanted)) return wanted;
  }
  for (uint32_t n = 1;; ++n) {
    std::string candidate = names::short_names::alias(basis, n);
    if (!is_taken(entries, candidate)) return candidate;
  }
}

// The entries of a first look, their short names still to be given: those with a long name
// first, then those without, each in sorted order of the host names, the order in which
// their short names are assigned.
std::vector<DirectoryEntry> first_look(std::vector<std::string> host_names) {
  std::sort(host_names.begin(), host_names.end());
  std::vector<DirectoryEntry> entries, without_long_name;
  entries.reserve(host_names.size());
  for (std::string& host_name : host_names) {
    DirectoryEntry entry = named(std::move(host_name));
    (entry.long_name ? entries : without_long_name).push_back(std::move(entry));
  }
  entries.insert(entries.end(), std::make_move_iterator(without_long_name.begin()),
                 std::make_move_iterator(without_long_name.end()));
  return entries;
}

// The short names of a first look's entries, in one sorted assignment.
void assign_short_names(std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> long_names, lossy;
  for (const DirectoryEntry& entry : entries) {
    if (entry.long_name) {
      long_names.push_back(*entry.long_name);
    } else {
      lossy.push_back(lossy_form(entry));
    }
  }
  const std::vector<std::string> short_names = names::short_names::assign(long_names, lossy);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].short_name = short_names[i];
}

// True when the entries are those of the sorted host names, no more and no fewer.
bool holds_the_same(const std::vector<DirectoryEntry>& entries, const std::vector<std::string>& host_names) {
  return entries.size() == host_names.size() &&
         std::all_of(entries.begin(), entries.end(), [&](const DirectoryEntry& e) {
           return std::binary_search(host_names.begin(), host_names.end(), e.host_name);
         });
}

// The host name whose long name is `long_name` ignoring the case of a-z: the one of the
// same bytes, else the first such in sorted order, whatever order the names are kept in.
// A long name has one host form, the glyphs of its codes (name_from_utf8 takes no other),
// and a-z are the same bytes in both, so only a host name equal to that form ignoring case
// can match; it alone is converted, to rule out the codes that no long name holds.
// `host_name_of` gives the host name of an item, as a range algorithm's projection does.
const std::string* best_match(const auto& items, auto host_name_of, std::string_view long_name) {
  const std::string host_form = names::cp437::to_utf8(long_name);
  const std::string* first = nullptr;
  for (const auto& item : items) {
    const std::string& host_name = std::invoke(host_name_of, item);
    if (!names::short_names::equal_ignoring_case(host_name, host_form)) continue;
    const std::optional<std::string> name = names::cp437::name_from_utf8(host_name);
    if (!name || !names::short_names::equal_ignoring_case(*name, long_name)) continue;
    if (*name == long_name) return &host_name;
    if (first == nullptr || host_name < *first) first = &host_name;
  }
  return first;
}

void bring_up_to_date(std::vector<DirectoryEntry>& entries, const std::vector<std::string>& host_names) {
  const std::set<std::string> present(host_names.begin(), host_names.end());
  std::erase_if(entries, [&](const DirectoryEntry& e) { return present.count(e.host_name) == 0; });
  std::set<std::string> known;
  for (const DirectoryEntry& e : entries) known.insert(e.host_name);
  for (const std::string& host_name : host_names) {
    if (known.count(host_name) != 0) continue;
    DirectoryEntry entry = named(host_name);
    entry.short_name = next_short_name(entries, entry, std::nullopt);
    entries.push_back(std::move(entry));
  }
}

}  // namespace

ShortNameCache::Call::Call(ShortNameCache& cache) : cache_(cache) {
  ++cache_.call_;
  cache_.in_call_ = true;
}

ShortNameCache::Call::~Call() { cache_.in_call_ = false; }

// The host names of a directory in the order the host gives them.
DosResult<DirectoryListing> ShortNameCache::list(const std::string& directory) {
  DosResult<DirectoryListing> listed = host_.list_directory(directory);
  if (listed) ++work_.listings;
  return listed;
}

// A listing of the same names in the same order as the first changes nothing; any other is
// compared name by name, and when a name came or went, the short names of the entries as
// they were are fixed first, so that the names still there keep their aliases.
void ShortNameCache::update(Directory& directory, std::vector<std::string> host_names) {
  if (directory.stage == Stage::listed && directory.host_names == host_names) return;
  enter(directory);
  std::sort(host_names.begin(), host_names.end());
  if (holds_the_same(directory.entries, host_names)) return;
  name(directory);
  bring_up_to_date(directory.entries, host_names);
}

void ShortNameCache::enter(Directory& directory) {
  if (directory.stage != Stage::listed) return;
  directory.entries = first_look(std::exchange(directory.host_names, {}));
  directory.stage = Stage::entered;
}

// The entries stay those of the first look until a short name is needed, so that assigning
// them then gives what assigning them at the first look would have given.
void ShortNameCache::name(Directory& directory) {
  enter(directory);
  if (directory.stage == Stage::named) return;
  assign_short_names(directory.entries);
  directory.stage = Stage::named;
  ++work_.namings;
}

// A directory that changed since it was last listed has its short names fixed as they were
// before the change is applied, so that the names it still holds keep their aliases.
DosResult<ShortNameCache::Directory*> ShortNameCache::look(const std::string& directory) {
  auto known = directories_.find(directory);
  if (known != directories_.end()) {
    Directory& cached = known->second;
    if (in_call_ && cached.call == call_) return &cached;
    if (host_.unchanged_since(directory, cached.stamp)) {
      cached.call = call_;
      return &cached;
    }
  }
  DosResult<DirectoryListing> listed = list(directory);
  if (!listed) return listed.error();
  if (known == directories_.end()) {
    Directory looked{std::move(listed->names), {}, Stage::listed, listed->stamp, call_};
    return &directories_.emplace(directory, std::move(looked)).first->second;
  }
  Directory& relisted = known->second;
  update(relisted, std::move(listed->names));
  relisted.stamp = listed->stamp;
  relisted.call = call_;
  return &relisted;
}

DosResult<std::span<const DirectoryEntry>> ShortNameCache::entries(const std::string& directory) {
  const DosResult<Directory*> found = look(directory);
  if (!found) return found.error();
  name(**found);
  return (*found)->entries;
}

DosResult<std::span<const DirectoryEntry>> ShortNameCache::listing(const std::string& directory) {
  const DosResult<Directory*> found = look(directory);
  if (!found) return found.error();
  enter(**found);
  return (*found)->entries;
}

DosResult<std::optional<std::string>> ShortNameCache::long_name_match(const std::string& directory,
                                                                      std::string_view long_name) {
  const DosResult<Directory*> found = look(directory);
  if (!found) return found.error();
  const Directory& looked = **found;
  const std::string* match = looked.stage == Stage::listed
                                 ? best_match(looked.host_names, std::identity{}, long_name)
                                 : best_match(looked.entries, &DirectoryEntry::host_name, long_name);
  if (match == nullptr) return std::nullopt;
  return *match;
}

void ShortNameCache::add(const std::string& directory, const std::string& host_name,
                         std::optional<uint32_t> alias_number) {
  const auto known = directories_.find(directory);
  if (known == directories_.end()) return;  // the next look assigns it
  name(known->second);
  std::vector<DirectoryEntry>& entries = known->second.entries;
  std::erase_if(entries, [&](const DirectoryEntry& e) { return e.host_name == host_name; });
  DirectoryEntry entry = named(host_name);
  entry.short_name = next_short_name(entries, entry, alias_number);
  entries.push_back(std::move(entry));
}

// A name can be removed from a directory that was never listed, since a long name is found
// without the directory's names. The directory is then looked at as it was with the name in
// it, so that the others' aliases are what they would have been had they been asked for
// first.
void ShortNameCache::remove(const std::string& directory, const std::string& host_name) {
  auto known = directories_.find(directory);
  if (known == directories_.end()) {
    // A directory that cannot be listed has no aliases to keep: its next look assigns them.
    DosResult<DirectoryListing> listed = list(directory);
    if (!listed) return;
    std::vector<std::string>& host_names = listed->names;
    if (std::find(host_names.begin(), host_names.end(), host_name) == host_names.end()) host_names.push_back(host_name);
    Directory looked{std::move(host_names), {}, Stage::listed, listed->stamp, call_};
    known = directories_.emplace(directory, std::move(looked)).first;
  }
  name(known->second);
  std::erase_if(known->second.entries, [&](const DirectoryEntry& e) { return e.host_name == host_name; });
}

void ShortNameCache::move(const std::string& from, const std::string& to) {
  const std::string inside = from + "/";
  std::vector<std::pair<std::string, Directory>> moved;
  for (auto it = directories_.begin(); it != directories_.end();) {
    if (it->first == from || it->first.rfind(inside, 0) == 0) {
      moved.emplace_back(to + it->first.substr(from.size()), std::move(it->second));
      it = directories_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, directory] : moved) directories_[key] = std::move(directory);
}

}  // namespace platform::dos
