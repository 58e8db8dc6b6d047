// The long-name file layer as a whole: its parts, wired to one register record and one
// redirect table, and its start-up.
#pragma once
#include "longname/arguments.h"
#include "longname/attributes.h"
#include "longname/directories.h"
#include "longname/dos_services.h"
#include "longname/files.h"
#include "longname/path_conversion.h"
#include "longname/path_search.h"
#include "longname/redirect.h"
#include "longname/text_files.h"

namespace longname {

class LongNameLayer {
 public:
  LongNameLayer(runtime::Runtime& runtime, platform::pc::Machine& machine);

  // Saves the short-name entries, asks for Windows, installs all slots when it offers long
  // names, and points command_line at the command tail.
  void init_long_name_layer();

  DosServices dos;
  Redirect redirect;
  Files files;
  Attributes attributes;
  Directories directories;
  PathConversion path_conversion;
  Arguments arguments;
  TextFiles text_files;
  PathSearch path_search;
};

}  // namespace longname
