// The names of the host directories as the DOS side sees them: each entry with its 8.3
// short name and, where code page 437 can hold it, its long name. A directory's aliases are
// those of one assignment in sorted order of the host names it held when its short names
// were first needed, kept for the machine's life, so the same tree gives the same aliases in
// every run. Until then a directory keeps nothing of its listing but the names that a
// long-name lookup met: the case twins of each name looked up. What was learnt of a
// directory is used again while its identity and modification time show that it is
// unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_result.h"
#include "platform/dos/host_files.h"

namespace platform::dos {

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
  explicit ShortNameCache(HostFiles& host) : host_(host) {}

  // Each lookup may be given the directory's status as the caller has just read it (the
  // walk of a path reads it on the way), which then stands in for the status the cache
  // would ask the host for to see whether the directory changed.

  // The entries of a host directory, brought up to date with what it holds now: names that
  // are gone are dropped, new ones get the smallest alias free. A host name that has no
  // long name (see names::cp437::name_from_utf8) still has an alias, so that it can be reached by
  // that alias and is never taken for another entry. The DOS code when the directory cannot
  // be listed.
  DosResult<std::span<const DirectoryEntry>> entries(const std::string& directory, const FileStatus* seen = nullptr);
  // The host name of the entry whose long name is `long_name` ignoring the case of a-z: the
  // one of the same bytes, else the first such in sorted order of the host names. One pass
  // over the listing finds it, keeping only the names that differ from it in the case of a-z
  // alone; the directory's short names are not worked out. nullopt when there is none; the
  // DOS code when the directory cannot be listed.
  DosResult<std::optional<std::string>> long_name_match(const std::string& directory, std::string_view long_name,
                                                        const FileStatus* seen = nullptr);
  // True when what is known of the directory, unchanged since, shows that it holds no entry
  // of exactly the host form of `long_name`, so that the host need not be asked for it; false
  // where that is not known.
  bool lacks(const std::string& directory, std::string_view long_name, const FileStatus* seen);
  // A name just created in a directory that was looked at before; its alias takes the tail
  // number `alias_number` when that alias is free. The others' aliases are those they had
  // without it.
  void add(const std::string& directory, const std::string& host_name,
           std::optional<uint32_t> alias_number = std::nullopt);
  // A name gone from a directory; the others keep the aliases they had with it there.
  void remove(const std::string& directory, const std::string& host_name);
  // A renamed directory keeps the aliases inside it and inside its subdirectories.
  void move(const std::string& from, const std::string& to);

  // One INT 21h call: while it lasts, what a listing showed is used without asking the host
  // again, and a directory is listed again only for a name its kept names cannot answer. The
  // machine's own creates, renames and deletes keep it right meanwhile; another program's
  // changes are seen by the next call.
  class Call {
   public:
    explicit Call(ShortNameCache& cache);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    ShortNameCache& cache_;
  };

  // What the cache has asked of the host and worked out so far: directories listed and
  // directories whose short names were assigned, so that the cost of a lookup can be seen.
  struct Work {
    uint32_t listings = 0;
    uint32_t namings = 0;
  };
  const Work& work() const { return work_; }

 private:
  // The host names of a directory that differ from one name looked up in the case of a-z
  // alone; `folded` is that name's host form with a-z in upper case.
  struct Twins {
    std::string folded;
    std::vector<std::string> host_names;
  };

  struct Directory {
    bool named = false;                   // its short names are assigned
    std::vector<DirectoryEntry> entries;  // every entry, once named
    std::vector<Twins> twins;             // before that, what the lookups met
    DirectoryStamp stamp;  // of the listing the names were last compared with
    uint64_t call = 0;     // the call in which they were last compared
  };

  // Gives back a directory's sorted host names as they were before the machine's own change.
  using HostNamesBefore = std::function<void(std::vector<std::string>& host_names)>;

  // Whether what is known of a directory still holds.
  bool current(Directory& directory, const std::string& path, const FileStatus* seen);
  DosResult<DirectoryStamp> list(const std::string& directory, const std::function<void(std::string_view)>& each);
  DosResult<std::vector<std::string>> all_names(const std::string& directory, DirectoryStamp& stamp);
  // The directory with every entry and its short name, listed again if it changed.
  DosResult<Directory*> with_aliases(const std::string& directory, const FileStatus* seen,
                                     const HostNamesBefore& as_before = {});
  void stamped(Directory& directory, const DirectoryStamp& stamp);
  Directory* changed(const std::string& directory, const HostNamesBefore& as_before);
  static const Twins* twins_of(const Directory& directory, const std::string& folded_name);

  HostFiles& host_;
  std::map<std::string, Directory> directories_;
  uint64_t call_ = 0;
  bool in_call_ = false;
  Work work_;
};

}  // namespace platform::dos
