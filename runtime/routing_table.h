// The routing table of the eighteen ordinary file operations: one replaceable entry per
// slot, in slot order. Every caller goes through it, so a later layer can save, replace
// and restore an entry and every caller reaches what the slot holds at that moment.
#pragma once
#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>

#include "runtime/lstring.h"
#include "runtime/records.h"

namespace runtime {

using MakeDirEntry = std::function<void(const LString& name)>;                      // 0
using RemoveDirEntry = std::function<void(const LString& name)>;                    // 1
using ChangeDirEntry = std::function<void(const LString& name)>;                    // 2
using GetDirEntry = std::function<void(uint8_t drive, LString& result, uint16_t capacity)>;  // 3
using ResetFileEntry = std::function<void(FileRecord& file, uint16_t record_size)>; // 4
using RewriteFileEntry = std::function<void(FileRecord& file, uint16_t record_size)>;  // 5
using EraseFileEntry = std::function<void(RecordRef file)>;                         // 6
using RenameFileEntry = std::function<void(FileRecord& file, const LString& new_name)>;  // 7
using AssignTextFileEntry = std::function<void(TextRecord& file, BindName name)>;   // 8
using AssignFileEntry = std::function<void(FileRecord& file, BindName name)>;       // 9
using CloseFileEntry = std::function<void(FileRecord& file)>;                       // 10
using ArgCountEntry = std::function<uint16_t()>;                                    // 11
using ArgStringEntry = std::function<LString(int16_t n)>;                           // 12
using GetFileAttrEntry = std::function<void(RecordRef file, uint16_t& attributes)>; // 13
using SetFileAttrEntry = std::function<void(RecordRef file, uint16_t attributes)>;  // 14
using GetFileTimeEntry = std::function<void(RecordRef file, uint32_t& time)>;       // 15
using SetFileTimeEntry = std::function<void(RecordRef file, uint32_t time)>;        // 16
using SearchPathEntry = std::function<LString(const LString& name, const LString& dir_list)>;  // 17

namespace slot {
enum : uint8_t {
  make_dir, remove_dir, change_dir, get_dir, reset_file, rewrite_file, erase_file,
  rename_file, assign_text_file, assign_file, close_file, arg_count, arg_string,
  get_file_attr, set_file_attr, get_file_time, set_file_time, search_path,
};
constexpr uint8_t count = 18;
}  // namespace slot

using RoutingEntries =
    std::tuple<MakeDirEntry, RemoveDirEntry, ChangeDirEntry, GetDirEntry, ResetFileEntry,
               RewriteFileEntry, EraseFileEntry, RenameFileEntry, AssignTextFileEntry,
               AssignFileEntry, CloseFileEntry, ArgCountEntry, ArgStringEntry, GetFileAttrEntry,
               SetFileAttrEntry, GetFileTimeEntry, SetFileTimeEntry, SearchPathEntry>;
static_assert(std::tuple_size_v<RoutingEntries> == slot::count);

struct RoutingTable {
  RoutingEntries entries;

  template <uint8_t Slot>
  auto& at() { return std::get<Slot>(entries); }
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
