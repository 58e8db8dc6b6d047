// The names of the host directories as the DOS side sees them: each entry with its 8.3
// short name and, where code page 437 can hold it, its long name. A directory's aliases are
// assigned the first time it is looked at, in sorted order of the host names, and kept for
// the machine's life, so the same tree gives the same aliases in every run.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEntry {
  std::string host_name;                 // the name's bytes on the host (UTF-8)
  std::optional<std::string> long_name;  // the same name in code page 437, if it has one
  std::string short_name;                // its 8.3 name, upper case

  // The name that the long-name functions give: the alias stands in where there is no long
  // name, as Windows shows the short name of a name its code page cannot show.
  const std::string& long_form() const { return long_name ? *long_name : short_name; }
};

class ShortNameCache {
 public:
  // The entries of a host directory, brought up to date with what it holds now: names that
  // are gone are dropped, new ones get the smallest alias free. A host name that has no
  // long name (see cp437::name_from_utf8) still has an alias, so that it can be reached by
  // that alias and is never taken for another entry. nullptr when the directory cannot be
  // listed, with the DOS code in `error`.
  const std::vector<DirectoryEntry>* entries(const std::string& directory, uint16_t& error);
  // A name just created in a directory that was looked at before; its alias takes the tail
  // number `alias_number` when that alias is free.
  void add(const std::string& directory, const std::string& host_name,
           std::optional<uint32_t> alias_number = std::nullopt);
  // A name gone from a directory; the others keep the aliases they had with it there.
  void remove(const std::string& directory, const std::string& host_name);
  // A renamed directory keeps the aliases inside it and inside its subdirectories.
  void move(const std::string& from, const std::string& to);

 private:
  std::map<std::string, std::vector<DirectoryEntry>> directories_;
};

}  // namespace platform
