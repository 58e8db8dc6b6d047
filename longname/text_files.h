// Long-name text files: the assign that puts the layer's own text driver into a record,
// and that driver's open, read, write and close functions.
#pragma once
#include <cstdint>

#include "runtime/records.h"
#include "runtime/routing_table.h"

namespace runtime {
class Runtime;
}

namespace longname {

class DosServices;
class Redirect;
class Files;

class TextFiles {
 public:
  TextFiles(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect, Files& files);

  // Slot 8.
  void add_long_versions(runtime::RoutingTable& long_versions);

  void AssignTextFile(runtime::TextRecord& file, runtime::BindName name);
  uint16_t TextOpen(runtime::TextRecord& file);
  uint16_t TextRead(runtime::TextRecord& file);
  uint16_t TextWrite(runtime::TextRecord& file);
  uint16_t TextDeviceWrite(runtime::TextRecord& file);
  uint16_t TextClose(runtime::TextRecord& file);
  uint16_t ShortTextOpen(runtime::TextRecord& file);
  uint16_t OpenStandardOutput(runtime::TextRecord& file);

 private:
  runtime::Runtime& runtime_;
  DosServices& dos_;
  Redirect& redirect_;
  Files& files_;
};

}  // namespace longname
