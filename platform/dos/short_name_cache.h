// The names of the host directories as the DOS side sees them: each entry with its 8.3
// short name and, where code page 437 can hold it, its long name. A directory's aliases are
// those of one assignment in sorted order of the host names it held when it was first
// listed, kept for the machine's life, so the same tree gives the same aliases in every run.
// A listing is kept as the host gave it until something needs its entries; the aliases are
// worked out only when a short name is needed, or when the directory changes and the
// aliases it had before must be kept. A listing is used again while the directory's
// identity and modification time show that it is unchanged.
#pragma once
#include <cstdint>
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
  std::string short_name;                // its 8.3 name, upper case (listing() may not have it)

  // The name that the long-name functions give: the alias stands in where there is no long
  // name, as Windows shows the short name of a name its code page cannot show.
  const std::string& long_form() const { return long_name ? *long_name : short_name; }
};

class ShortNameCache {
 public:
  explicit ShortNameCache(HostFiles& host) : host_(host) {}

  // The entries of a host directory, brought up to date with what it holds now: names that
  // are gone are dropped, new ones get the smallest alias free. A host name that has no
  // long name (see names::cp437::name_from_utf8) still has an alias, so that it can be reached by
  // that alias and is never taken for another entry. The DOS code when the directory cannot
  // be listed.
  DosResult<std::span<const DirectoryEntry>> entries(const std::string& directory);
  // The same entries, in the same order, for a caller that needs their host and long names
  // alone: their short names may not have been worked out yet.
  DosResult<std::span<const DirectoryEntry>> listing(const std::string& directory);
  // The host name of the entry whose long name is `long_name` ignoring the case of a-z: the
  // one of the same bytes, else the first such in sorted order of the host names. One pass
  // over the listing finds it, without working out its entries or their short names.
  // nullopt when there is none; the DOS code when the directory cannot be listed.
  DosResult<std::optional<std::string>> long_name_match(const std::string& directory, std::string_view long_name);
  // A name just created in a directory that was looked at before; its alias takes the tail
  // number `alias_number` when that alias is free.
  void add(const std::string& directory, const std::string& host_name,
           std::optional<uint32_t> alias_number = std::nullopt);
  // A name gone from a directory; the others keep the aliases they had with it there.
  void remove(const std::string& directory, const std::string& host_name);
  // A renamed directory keeps the aliases inside it and inside its subdirectories.
  void move(const std::string& from, const std::string& to);

  // One INT 21h call: while it lasts, a directory is listed at most once, and what was
  // listed is used without asking the host again. The machine's own creates, renames and
  // deletes keep it right meanwhile; another program's changes are seen by the next call.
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
  // How far a directory's names are worked out: its first listing as the host gave it, then
  // entries in the order of their short-name assignment, then their short names as well.
  enum class Stage { listed, entered, named };

  struct Directory {
    std::vector<std::string> host_names;  // the first listing, while the stage is listed
    std::vector<DirectoryEntry> entries;  // from the stage entered on
    Stage stage = Stage::listed;
    DirectoryStamp stamp;  // of the listing the names were last compared with
    uint64_t call = 0;     // the call in which they were last compared
  };

  DosResult<Directory*> look(const std::string& directory);
  DosResult<DirectoryListing> list(const std::string& directory);
  void update(Directory& directory, std::vector<std::string> host_names);
  void enter(Directory& directory);
  void name(Directory& directory);

  HostFiles& host_;
  std::map<std::string, Directory> directories_;
  uint64_t call_ = 0;
  bool in_call_ = false;
  Work work_;
};

}  // namespace platform::dos
