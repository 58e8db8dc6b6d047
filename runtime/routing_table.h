// The routing table of the eighteen ordinary file operations: one replaceable entry per
// slot, in slot order. Every caller goes through it, so a later layer can save, replace
// and restore an entry and every caller reaches what the slot holds at that moment.
#pragma once
#include <cstdint>
#include <tuple>
#include <utility>

#include "runtime/lstring.h"
#include "runtime/records.h"
#include "runtime/slot_entry.h"

namespace runtime {

using MakeDirEntry = SlotEntry<void(const LString& name)>;                                // 0
using RemoveDirEntry = SlotEntry<void(const LString& name)>;                              // 1
using ChangeDirEntry = SlotEntry<void(const LString& name)>;                              // 2
using GetDirEntry = SlotEntry<void(uint8_t drive, LString& result, uint16_t capacity)>;   // 3
using ResetFileEntry = SlotEntry<void(FileRecord& file, uint16_t record_size)>;           // 4
using RewriteFileEntry = SlotEntry<void(FileRecord& file, uint16_t record_size)>;         // 5
using EraseFileEntry = SlotEntry<void(RecordRef file)>;                                   // 6
using RenameFileEntry = SlotEntry<void(FileRecord& file, const LString& new_name)>;       // 7
using AssignTextFileEntry = SlotEntry<void(TextRecord& file, BindName name)>;             // 8
using AssignFileEntry = SlotEntry<void(FileRecord& file, BindName name)>;                 // 9
using CloseFileEntry = SlotEntry<void(FileRecord& file)>;                                 // 10
using ArgCountEntry = SlotEntry<uint16_t()>;                                              // 11
using ArgStringEntry = SlotEntry<LString(int16_t n)>;                                     // 12
using GetFileAttrEntry = SlotEntry<void(RecordRef file, uint16_t& attributes)>;           // 13
using SetFileAttrEntry = SlotEntry<void(RecordRef file, uint16_t attributes)>;            // 14
using GetFileTimeEntry = SlotEntry<void(RecordRef file, uint32_t& time)>;                 // 15
using SetFileTimeEntry = SlotEntry<void(RecordRef file, uint32_t time)>;                  // 16
using SearchPathEntry = SlotEntry<LString(const LString& name, const LString& dir_list)>; // 17

namespace slot {
// The enumerators number themselves from 0 (make_dir) to 17 (search_path), and each value is used
// as an index into RoutingEntries. The order here, the tuple's order and the numbers beside the
// aliases must therefore stay the same. The enum is unscoped so that a name converts to uint8_t or
// an index without a cast.
enum : uint8_t {
  make_dir, remove_dir, change_dir, get_dir, reset_file, rewrite_file, erase_file,
  rename_file, assign_text_file, assign_file, close_file, arg_count, arg_string,
  get_file_attr, set_file_attr, get_file_time, set_file_time, search_path,
};
// Kept by hand, one more than search_path; copy_slot_from walks exactly this many slots.
constexpr uint8_t count = 18;
}  // namespace slot

using RoutingEntries =
    std::tuple<MakeDirEntry, RemoveDirEntry, ChangeDirEntry, GetDirEntry, ResetFileEntry,
               RewriteFileEntry, EraseFileEntry, RenameFileEntry, AssignTextFileEntry,
               AssignFileEntry, CloseFileEntry, ArgCountEntry, ArgStringEntry, GetFileAttrEntry,
               SetFileAttrEntry, GetFileTimeEntry, SetFileTimeEntry, SearchPathEntry>;
// Catches an entry added to or dropped from the tuple, but not a wrong order: make_dir and
// remove_dir share one signature, so swapping them would still compile and route each call to the
// other.
static_assert(std::tuple_size_v<RoutingEntries> == slot::count);

// Copying the whole struct saves all the slots at once; single slots can then be put back with
// copy_slot_from.
struct RoutingTable {
  RoutingEntries entries;

  // Gives a reference to the entry in the table itself, so assigning to it replaces what callers
  // reach next. The slot is a template argument because each entry has its own type; 18 or more
  // does not compile.
  template <uint8_t Slot>
  auto& at() { return std::get<Slot>(entries); }
  // Lets a saved const table still be called through, but not changed.
  template <uint8_t Slot>
  const auto& at() const { return std::get<Slot>(entries); }

  // Copies one slot's entry from another table; slot numbers of 18 and above copy nothing.
  void copy_slot_from(const RoutingTable& from, uint8_t slot_number) {
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((I == slot_number ? (void)(std::get<I>(entries) = std::get<I>(from.entries)) : void()), ...);
    }(std::make_index_sequence<slot::count>{});
  }
};

}  // namespace runtime
