// The block operations on an open typed or untyped file, never routed: seek to a record,
// block read and block write of whole records, and the size in records.
#include <algorithm>
#include <optional>
#include <type_traits>

#include "runtime/dos_route.h"
#include "runtime/runtime.h"

namespace runtime {

namespace {

bool refuse_unless_open(Runtime& runtime, const FileRecord& file) {
  if (file.mode == mode_inout) return false;
  runtime.set_io_result(error_not_open);
  return true;
}

// Of `count` records, those that the caller's buffer holds whole: a smaller buffer moves
// fewer records rather than run past its end.
uint16_t records_that_fit(const FileRecord& file, size_t buffer_size, uint16_t count) {
  if (file.record_size == 0) return count;
  return static_cast<uint16_t>(std::min<size_t>(count, buffer_size / file.record_size));
}

struct Moved {
  uint32_t bytes = 0;
  uint16_t error = 0;  // the DOS code of a failed call
};

// Reads (3Fh, into bytes) or writes (40h, from const bytes) in pieces that one call can
// move, up to the first piece that moves less than asked.
template <typename Byte>
Moved transfer(Runtime& runtime, uint16_t handle, Byte* bytes, uint32_t total) {
  constexpr bool writing = std::is_const_v<Byte>;
  Moved moved;
  while (moved.bytes < total) {
    const auto piece =
        static_cast<uint16_t>(std::min<uint32_t>(total - moved.bytes, DosRoute::largest_piece));
    platform::machine::Registers regs = DosRoute::registers(writing ? 0x4000 : 0x3F00);
    regs.bx = handle;
    const std::span<Byte> part(bytes + moved.bytes, piece);
    if constexpr (writing) {
      regs = runtime.dos().call_writing(regs, part);
    } else {
      regs = runtime.dos().call_reading(regs, part);
    }
    if (regs.carry()) {
      moved.error = regs.ax;
      return moved;
    }
    const uint16_t done = std::min(regs.ax, piece);
    moved.bytes += done;
    if (done < piece) break;
  }
  return moved;
}

template <typename Byte>
uint16_t block_transfer(Runtime& runtime, FileRecord& file, std::span<Byte> buffer,
                        uint16_t count, uint16_t short_code) {
  if (refuse_unless_open(runtime, file)) return 0;
  const uint16_t fit = records_that_fit(file, buffer.size(), count);
  const Moved moved =
      transfer(runtime, file.handle, buffer.data(), uint32_t{fit} * file.record_size);
  const uint16_t records =
      file.record_size == 0 ? fit : static_cast<uint16_t>(moved.bytes / file.record_size);
  if (moved.error != 0) {
    runtime.set_io_result(moved.error);
  } else if (records < count) {
    runtime.set_io_result(short_code);
  }
  return records;
}

constexpr uint8_t from_start = 0, from_current = 1, from_end = 2;

// Moves the file pointer (42h with AL = how); the new position, or nothing on a failure,
// whose code is then pending.
std::optional<uint32_t> move_pointer(Runtime& runtime, uint16_t handle, uint8_t how,
                                     uint32_t offset) {
  platform::machine::Registers regs = DosRoute::registers(static_cast<uint16_t>(0x4200 | how));
  regs.bx = handle;
  regs.cx = static_cast<uint16_t>(offset >> 16);
  regs.dx = static_cast<uint16_t>(offset);
  regs = runtime.dos().call(regs);
  if (regs.carry()) {
    runtime.set_io_result(regs.ax);
    return std::nullopt;
  }
  return (uint32_t{regs.dx} << 16) | regs.ax;
}

}  // namespace

void Runtime::Seek(FileRecord& file, uint32_t record_number) {
  if (refuse_unless_open(*this, file)) return;
  move_pointer(*this, file.handle, from_start, record_number * file.record_size);
}

uint16_t Runtime::BlockRead(FileRecord& file, std::span<uint8_t> buffer, uint16_t count) {
  return block_transfer(*this, file, buffer, count, error_short_read);
}

uint16_t Runtime::BlockWrite(FileRecord& file, std::span<const uint8_t> buffer, uint16_t count) {
  return block_transfer(*this, file, buffer, count, error_short_write);
}

// The size in whole records; the file pointer is where it was before. 0 when the record
// size is 0 or a call failed.
int32_t Runtime::FileSize(FileRecord& file) {
  if (refuse_unless_open(*this, file)) return 0;
  const auto position = move_pointer(*this, file.handle, from_current, 0);
  if (!position) return 0;
  const auto size = move_pointer(*this, file.handle, from_end, 0);
  if (!size) return 0;
  if (!move_pointer(*this, file.handle, from_start, *position)) return 0;
  if (file.record_size == 0) return 0;
  return static_cast<int32_t>(*size / file.record_size);
}

}  // namespace runtime
