// The per-directory short names of the DOS kernel, kept in step with the host.
#include "platform/short_name_cache.h"

#include <algorithm>
#include <set>

#include "platform/cp437.h"
#include "platform/host_files.h"
#include "platform/short_names.h"

namespace platform {
namespace {

bool is_taken(const std::vector<DirectoryEntry>& entries, const std::string& short_name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const DirectoryEntry& e) { return e.short_name == short_name; });
}

// The entry of a host name, its short name still to be given.
DirectoryEntry named(const std::string& host_name) { return {host_name, cp437::name_from_utf8(host_name), {}}; }

// What the alias of a name without a long name is made of: its code page 437 form with "?"
// for each character the code page lacks and each byte that is not UTF-8, which the alias
// writes as "_" like every other character that short names refuse.
std::string lossy_form(const DirectoryEntry& entry) { return cp437::from_utf8_lossy(entry.host_name); }

// The short name of one entry added to a directory whose other names are already fixed. A
// name without a long name always gets an alias: its lossy form is not its own name.
std::string next_short_name(const std::vector<DirectoryEntry>& entries, const DirectoryEntry& entry,
                            std::optional<uint32_t> alias_number) {
  if (entry.long_name) {
    const std::optional<std::string> itself = short_names::as_short_name(*entry.long_name);
    if (itself && !is_taken(entries, *itself)) return *itself;
  }
  const std::string basis = entry.long_name ? *entry.long_name : lossy_form(entry);
  if (alias_number && *alias_number > 0) {
    std::string wanted = short_names::alias(basis, *alias_number);
    if (!is_taken(entries, wanted)) return wanted;
  }
  for (uint32_t n = 1;; ++n) {
    std::string candidate = short_names::alias(basis, n);
    if (!is_taken(entries, candidate)) return candidate;
  }
}

// The entries with a long name come first, then those without, each in sorted order of the
// host names, as their short names are assigned.
std::vector<DirectoryEntry> first_look(const std::vector<std::string>& host_names) {
  std::vector<DirectoryEntry> entries, without_long_name;
  std::vector<std::string> long_names, lossy;
  for (const std::string& host_name : host_names) {
    DirectoryEntry entry = named(host_name);
    if (entry.long_name) {
      long_names.push_back(*entry.long_name);
      entries.push_back(std::move(entry));
    } else {
      lossy.push_back(lossy_form(entry));
      without_long_name.push_back(std::move(entry));
    }
  }
  entries.insert(entries.end(), without_long_name.begin(), without_long_name.end());
  const std::vector<std::string> short_names = short_names::assign(long_names, lossy);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].short_name = short_names[i];
  return entries;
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

// The host names of a directory, added to those already in `names`, sorted.
uint16_t listing(const std::string& directory, std::vector<std::string>& names) {
  std::vector<std::string> listed;
  if (const uint16_t error = host::list_directory(directory, listed)) return error;
  names.insert(names.end(), listed.begin(), listed.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return 0;
}

}  // namespace

const std::vector<DirectoryEntry>* ShortNameCache::entries(const std::string& directory, uint16_t& error) {
  std::vector<std::string> host_names;
  error = listing(directory, host_names);
  if (error != 0) return nullptr;
  const auto known = directories_.find(directory);
  if (known == directories_.end()) {
    return &directories_.emplace(directory, first_look(host_names)).first->second;
  }
  bring_up_to_date(known->second, host_names);
  return &known->second;
}

void ShortNameCache::add(const std::string& directory, const std::string& host_name,
                         std::optional<uint32_t> alias_number) {
  const auto known = directories_.find(directory);
  if (known == directories_.end()) return;  // the next look assigns it
  std::vector<DirectoryEntry>& entries = known->second;
  std::erase_if(entries, [&](const DirectoryEntry& e) { return e.host_name == host_name; });
  DirectoryEntry entry = named(host_name);
  entry.short_name = next_short_name(entries, entry, alias_number);
  entries.push_back(std::move(entry));
}

// A name can be removed from a directory that nobody has asked an alias of yet, since a
// long name is found without the directory's names. The directory is then looked at as
// it was with the name in it, so that the others' aliases are what they would have been
// had they been asked for first.
void ShortNameCache::remove(const std::string& directory, const std::string& host_name) {
  auto known = directories_.find(directory);
  if (known == directories_.end()) {
    std::vector<std::string> host_names{host_name};
    if (listing(directory, host_names) != 0) return;
    known = directories_.emplace(directory, first_look(host_names)).first;
  }
  std::erase_if(known->second, [&](const DirectoryEntry& e) { return e.host_name == host_name; });
}

void ShortNameCache::move(const std::string& from, const std::string& to) {
  const std::string inside = from + "/";
  std::vector<std::pair<std::string, std::vector<DirectoryEntry>>> moved;
  for (auto it = directories_.begin(); it != directories_.end();) {
    if (it->first == from || it->first.rfind(inside, 0) == 0) {
      moved.emplace_back(to + it->first.substr(from.size()), std::move(it->second));
      it = directories_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, entries] : moved) directories_[key] = std::move(entries);
}

}  // namespace platform
