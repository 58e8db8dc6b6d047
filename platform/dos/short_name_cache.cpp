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

// The entries of a first look at the sorted host names, their short names still to be
// given: those with a long name first, then those without, each in sorted order, the order
// in which their short names are assigned.
std::vector<DirectoryEntry> first_look(std::vector<std::string> host_names) {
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

// A name's host form with a-z in upper case: the same for every name that differs from it
// in the case of a-z alone.
std::string folded(std::string_view host_form) {
  std::string out(host_form);
  for (char& c : out) c = names::short_names::upper_letter(c);
  return out;
}

// What a lookup found, as the caller keeps it.
std::optional<std::string> found(const std::string* match) {
  if (match == nullptr) return std::nullopt;
  return *match;
}

// Two listings of the same directory with nothing between them: a stamp that is not
// settled may hide a change.
bool same_listing(const DirectoryStamp& a, const DirectoryStamp& b) {
  return a.settled && b.settled && a.device == b.device && a.inode == b.inode &&
         a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace

ShortNameCache::Call::Call(ShortNameCache& cache) : cache_(cache) {
  ++cache_.call_;
  cache_.in_call_ = true;
}

ShortNameCache::Call::~Call() { cache_.in_call_ = false; }

DosResult<DirectoryStamp> ShortNameCache::list(const std::string& directory,
                                               const std::function<void(std::string_view)>& each) {
  DosResult<DirectoryStamp> listed = host_.list_directory(directory, each);
  if (listed) ++work_.listings;
  return listed;
}

// Every host name of a directory, sorted, for the work that needs them all.
DosResult<std::vector<std::string>> ShortNameCache::all_names(const std::string& directory, DirectoryStamp& stamp) {
  std::vector<std::string> host_names;
  const DosResult<DirectoryStamp> listed =
      list(directory, [&](std::string_view host_name) { host_names.emplace_back(host_name); });
  if (!listed) return listed.error();
  stamp = *listed;
  std::sort(host_names.begin(), host_names.end());
  return host_names;
}

// Within a call a directory is compared with the host once; a status that the caller has
// just read saves asking for it again.
bool ShortNameCache::current(Directory& directory, const std::string& path, const FileStatus* seen) {
  if (in_call_ && directory.call == call_) return true;
  const bool unchanged =
      seen != nullptr ? shows_stamp(*seen, directory.stamp) : host_.unchanged_since(path, directory.stamp);
  if (unchanged) directory.call = call_;
  return unchanged;
}

const ShortNameCache::Twins* ShortNameCache::twins_of(const Directory& directory, const std::string& folded_name) {
  const auto met = std::find_if(directory.twins.begin(), directory.twins.end(),
                                [&](const Twins& t) { return t.folded == folded_name; });
  return met == directory.twins.end() ? nullptr : &*met;
}

// The twins met in another listing are dropped with it unless the two show the same
// directory unchanged.
void ShortNameCache::stamped(Directory& directory, const DirectoryStamp& stamp) {
  if (!same_listing(directory.stamp, stamp)) directory.twins.clear();
  directory.stamp = stamp;
  directory.call = call_;
}

// A directory's entries with their short names, assigned in sorted order the first time
// they are needed and kept in step with the host after. A first assignment that follows the
// machine's own change of the directory is made for the names `as_before` gives back, those
// it held before, so that the change gives and frees aliases as it would have had the
// others been named first.
DosResult<ShortNameCache::Directory*> ShortNameCache::with_aliases(const std::string& directory, const FileStatus* seen,
                                                                   const HostNamesBefore& as_before) {
  auto known = directories_.find(directory);
  if (known != directories_.end() && known->second.named && current(known->second, directory, seen)) {
    return &known->second;
  }
  DirectoryStamp stamp;
  DosResult<std::vector<std::string>> host_names = all_names(directory, stamp);
  if (!host_names) return host_names.error();
  if (known == directories_.end()) known = directories_.emplace(directory, Directory{}).first;
  Directory& at = known->second;
  stamped(at, stamp);
  if (at.named) {
    // A name that came or went since: the names still there keep their aliases.
    if (!holds_the_same(at.entries, *host_names)) bring_up_to_date(at.entries, *host_names);
    return &at;
  }
  if (as_before) as_before(*host_names);
  at.entries = first_look(std::move(*host_names));
  assign_short_names(at.entries);
  at.named = true;
  at.twins.clear();
  ++work_.namings;
  return &at;
}

DosResult<std::span<const DirectoryEntry>> ShortNameCache::entries(const std::string& directory,
                                                                   const FileStatus* seen) {
  const DosResult<Directory*> found = with_aliases(directory, seen);
  if (!found) return found.error();
  return (*found)->entries;
}

DosResult<std::optional<std::string>> ShortNameCache::long_name_match(const std::string& directory,
                                                                      std::string_view long_name,
                                                                      const FileStatus* seen) {
  auto known = directories_.find(directory);
  if (known != directories_.end() && known->second.named) {
    // Named entries are kept in step with every change rather than met anew.
    const DosResult<Directory*> at = with_aliases(directory, seen);
    if (!at) return at.error();
    return found(best_match((*at)->entries, &DirectoryEntry::host_name, long_name));
  }
  const std::string host_form = names::cp437::to_utf8(long_name);
  const std::string key = folded(host_form);
  if (known != directories_.end() && current(known->second, directory, seen)) {
    if (const Twins* twins = twins_of(known->second, key)) {
      return found(best_match(twins->host_names, std::identity{}, long_name));
    }
  }
  Twins twins{key, {}};
  const DosResult<DirectoryStamp> listed = list(directory, [&](std::string_view host_name) {
    if (names::short_names::equal_ignoring_case(host_name, host_form)) twins.host_names.emplace_back(host_name);
  });
  if (!listed) return listed.error();
  if (known == directories_.end()) known = directories_.emplace(directory, Directory{}).first;
  Directory& at = known->second;
  stamped(at, *listed);
  std::erase_if(at.twins, [&](const Twins& t) { return t.folded == key; });
  const Twins& kept = at.twins.emplace_back(std::move(twins));
  return found(best_match(kept.host_names, std::identity{}, long_name));
}

bool ShortNameCache::lacks(const std::string& directory, std::string_view long_name, const FileStatus* seen) {
  const auto known = directories_.find(directory);
  if (known == directories_.end() || !current(known->second, directory, seen)) return false;
  const std::string host_form = names::cp437::to_utf8(long_name);
  const Directory& at = known->second;
  if (at.named) {
    return std::none_of(at.entries.begin(), at.entries.end(),
                        [&](const DirectoryEntry& e) { return e.host_name == host_form; });
  }
  const Twins* twins = twins_of(at, folded(host_form));
  return twins != nullptr &&
         std::find(twins->host_names.begin(), twins->host_names.end(), host_form) == twins->host_names.end();
}

// A directory that the machine itself just changed, with its short names: a first
// assignment of them is made for the names `as_before` gives back. nullptr when the
// directory cannot be listed: it then has no aliases to keep, and its next look assigns them.
ShortNameCache::Directory* ShortNameCache::changed(const std::string& directory, const HostNamesBefore& as_before) {
  const auto known = directories_.find(directory);
  if (known != directories_.end() && known->second.named) return &known->second;
  const DosResult<Directory*> at = with_aliases(directory, nullptr, as_before);
  if (at) return *at;
  directories_.erase(directory);
  return nullptr;
}

void ShortNameCache::add(const std::string& directory, const std::string& host_name,
                         std::optional<uint32_t> alias_number) {
  if (directories_.count(directory) == 0) return;  // the next look assigns it
  Directory* at = changed(directory, [&](std::vector<std::string>& host_names) { std::erase(host_names, host_name); });
  if (at == nullptr) return;
  std::erase_if(at->entries, [&](const DirectoryEntry& e) { return e.host_name == host_name; });
  DirectoryEntry entry = named(host_name);
  entry.short_name = next_short_name(at->entries, entry, alias_number);
  at->entries.push_back(std::move(entry));
}

// A name can be removed from a directory whose short names were never needed, since a long
// name is found without them. They are then assigned as they were with the name in it, so
// that the others' aliases are what they would have been had they been asked for first.
void ShortNameCache::remove(const std::string& directory, const std::string& host_name) {
  Directory* at = changed(directory, [&](std::vector<std::string>& host_names) {
    const auto place = std::lower_bound(host_names.begin(), host_names.end(), host_name);
    if (place == host_names.end() || *place != host_name) host_names.insert(place, host_name);
  });
  if (at != nullptr) std::erase_if(at->entries, [&](const DirectoryEntry& e) { return e.host_name == host_name; });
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
