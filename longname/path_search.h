// Path search: the first of a file name and the name under each directory of a list
// that names an existing file, tested with the long-name attribute query.
#pragma once
#include <cstdint>

#include "runtime/lstring.h"
#include "runtime/routing_table.h"

namespace longname {

class DosServices;
class Redirect;

class PathSearch {
 public:
  PathSearch(DosServices& dos, Redirect& redirect);

  // Slot 17.
  void add_long_versions(runtime::RoutingTable& long_versions);

  runtime::LString SearchPath(const runtime::LString& name, const runtime::LString& dir_list);
  // The working area is 256 bytes; true when the scan ended, false when unsupported.
  bool ScanDirList(char* working_area, uint8_t room, const char* name, const char* dir_list);

 private:
  struct Answer {
    bool found = false;        // an existing file, neither a directory nor a volume label
    bool unsupported = false;  // the query is not there: the short-name search takes over
  };
  Answer query_attributes(const char* candidate, uint8_t room);

  DosServices& dos_;
  Redirect& redirect_;
};

}  // namespace longname
