// Long-name directories and drives: make, remove, change and get the current directory.
#pragma once
#include <cstdint>

#include "longname/layer_parts.h"
#include "runtime/lstring.h"
#include "runtime/routing_table.h"

namespace longname {

class Directories {
 public:
  Directories(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect);

  // Slots 0, 1, 2 and 3.
  void add_long_versions(runtime::RoutingTable& long_versions);

  void MakeDir(const runtime::LString& name);
  void RemoveDir(const runtime::LString& name);
  void ChangeDir(const runtime::LString& name);
  void GetDir(uint8_t drive, runtime::LString& result, uint16_t capacity);
  char CurrentDriveLetter();
  bool SelectDrive(char letter);

 private:
  // MakeDir and RemoveDir differ only in their service and slot.
  template <uint8_t Slot>
  void make_or_remove(uint16_t function, const runtime::LString& name);

  runtime::Runtime& runtime_;
  DosServices& dos_;
  Redirect& redirect_;
};

}  // namespace longname
