// Long-name text files: the assign that puts the layer's own text driver into a record,
// and that driver's open, read, write and close functions.
#pragma once
#include <cstdint>

#include "longname/layer_parts.h"
#include "runtime/records.h"
#include "runtime/routing_table.h"
#include "runtime/text_driver.h"

namespace longname {

class Files;

class TextFiles {
 public:
  TextFiles(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect, Files& files);

  // Slot 8.
  void add_long_versions(runtime::RoutingTable& long_versions);

  void AssignTextFile(runtime::TextRecord& file, runtime::BindName name);
  // The driver functions, reached through the record's slots. Each gives 0 or an error code.
  uint16_t TextOpen(runtime::TextRecord& file);
  uint16_t TextRead(runtime::TextRecord& file);
  uint16_t TextWrite(runtime::TextRecord& file);
  uint16_t TextDeviceWrite(runtime::TextRecord& file);
  uint16_t TextClose(runtime::TextRecord& file);
  uint16_t ShortTextOpen(runtime::TextRecord& file);
  uint16_t OpenStandardOutput(runtime::TextRecord& file);

 private:
  // A driver slot's entry that runs one of the functions above on the record.
  template <uint16_t (TextFiles::*function)(runtime::TextRecord&)>
  runtime::TextDriver driver() {
    return [this](runtime::TextRecord& file) { return (this->*function)(file); };
  }
  uint16_t open_standard(runtime::TextRecord& file);
  uint16_t open_named(runtime::TextRecord& file);
  void seek_to_end(runtime::TextRecord& file);
  runtime::PieceWrite piece_write();

  runtime::Runtime& runtime_;
  DosServices& dos_;
  Redirect& redirect_;
  Files& files_;
};

}  // namespace longname
