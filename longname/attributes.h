// Long-name file attributes and time stamps; these report in dos_error only.
#pragma once
#include <array>
#include <cstdint>

#include "longname/layer_parts.h"
#include "runtime/records.h"
#include "runtime/routing_table.h"

namespace longname {

using FileInformation = std::array<uint8_t, 52>;

// The operations share the registers in DosServices, so each one loads what its call needs just
// before making it.
class Attributes {
 public:
  Attributes(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect);

  // Slots 13, 14, 15 and 16.
  void add_long_versions(runtime::RoutingTable& long_versions);

  void GetFileAttr(runtime::RecordRef file, uint16_t& attributes);
  void SetFileAttr(runtime::RecordRef file, uint16_t attributes);
  // Needs an open file, as it reads through the handle.
  void GetFileTime(runtime::RecordRef file, uint32_t& time);
  void SetFileTime(runtime::RecordRef file, uint32_t time);
  // Returns 0 and fills info, or returns the DOS error code and leaves info as it was.
  uint16_t GetFileInfo(uint16_t handle, FileInformation& info);
  uint16_t FileTimeToDosTime(uint64_t file_time, uint32_t& time);

 private:
  // These three are borrowed, not owned, and must outlive this object.
  runtime::Runtime& runtime_;
  DosServices& dos_;
  Redirect& redirect_;
};

}  // namespace longname
