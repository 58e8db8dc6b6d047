// The file records of the runtime: FileRecord for typed and untyped files and TextRecord
// for text files with their four driver slots, and the mode values they share.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/slot_entry.h"

namespace runtime {

constexpr uint16_t mode_closed = 0xD7B0;
constexpr uint16_t mode_input = 0xD7B1;
constexpr uint16_t mode_output = 0xD7B2;
constexpr uint16_t mode_inout = 0xD7B3;

constexpr size_t name_size = 80;  // a zero-terminated name of at most 79 characters

struct FileRecord {
  uint16_t handle = 0;
  uint16_t mode = mode_closed;
  uint16_t record_size = 0;
  std::array<uint8_t, 26> private_data{};
  std::array<uint8_t, 16> user_data{};
  std::array<char, name_size> name{};
};

struct TextRecord;
// A driver function: takes the record, gives 0 or a DOS or runtime error code.
using TextDriver = SlotEntry<uint16_t(TextRecord&)>;

struct TextRecord {
  static constexpr uint16_t default_buffer_size = 128;

  uint16_t handle = 0;
  uint16_t mode = mode_closed;
  uint16_t buffer_size = default_buffer_size;
  uint16_t private_data = 0;
  uint16_t buffer_pos = 0;
  uint16_t buffer_end = 0;
  uint8_t* buffer_ptr = nullptr;  // the record's own buffer unless the caller gives another
  TextDriver open_func;
  TextDriver in_out_func;
  TextDriver flush_func;  // empty: no call
  TextDriver close_func;
  std::array<uint8_t, 16> user_data{};
  std::array<char, name_size> name{};
  std::array<uint8_t, default_buffer_size> buffer{};

  TextRecord() { buffer_ptr = buffer.data(); }
  // A record owns its buffer: a copy points at its own.
  TextRecord(const TextRecord& other) { *this = other; }
  TextRecord& operator=(const TextRecord& other);
};

inline TextRecord& TextRecord::operator=(const TextRecord& other) {
  if (this == &other) return *this;
  handle = other.handle; mode = other.mode; buffer_size = other.buffer_size;
  private_data = other.private_data; buffer_pos = other.buffer_pos; buffer_end = other.buffer_end;
  open_func = other.open_func; in_out_func = other.in_out_func;
  flush_func = other.flush_func; close_func = other.close_func;
  user_data = other.user_data; name = other.name; buffer = other.buffer;
  buffer_ptr = other.buffer_ptr == other.buffer.data() ? buffer.data() : other.buffer_ptr;
  return *this;
}

// The two fields that the name and handle operations use, which lie alike in both records,
// so that those operations accept either.
struct RecordRef {
  uint16_t& handle;
  std::array<char, name_size>& name;
  RecordRef(FileRecord& r) : handle(r.handle), name(r.name) {}  // NOLINT: either record
  RecordRef(TextRecord& r) : handle(r.handle), name(r.name) {}  // NOLINT
};

// The characters of a record's name field before its terminating zero.
inline std::string_view record_name(const std::array<char, name_size>& name) {
  return {name.data(), strnlen(name.data(), name.size())};
}

// The name handed to a binding operation: length-prefixed, or zero-terminated.
class LString;
struct BindName {
  const LString* counted = nullptr;
  const char* zero_terminated = nullptr;
  BindName(const LString& name) : counted(&name) {}              // NOLINT
  BindName(const char* name) : zero_terminated(name) {}          // NOLINT
  bool is_zero_terminated() const { return zero_terminated != nullptr; }
};

}  // namespace runtime
