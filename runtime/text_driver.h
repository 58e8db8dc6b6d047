// The runtime's own text driver: the open function that a text record bound by the
// runtime carries, which picks the read or write function, and its close function; and the
// buffer writer that every text driver shares.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "platform/machine/registers.h"
#include "runtime/records.h"

namespace runtime {

class Runtime;

// Puts the driver's open and close functions into the record's slots; the open fills the
// other two.
void use_runtime_text_driver(Runtime& runtime, TextRecord& file);

// Raises DOS function 40h on the handle with one piece of the buffer, the way the driver
// that bound the record raises DOS; gives the registers the call left.
using PieceWrite = std::function<platform::machine::Registers(uint16_t handle, std::span<const uint8_t> piece)>;

// A file that takes fewer bytes than it was given is full; a device takes what it takes.
enum class ShortCount : uint8_t { is_an_error, is_none };

// Empties the record's buffer to its handle in pieces that one call can move, stopping at the
// first failure or short count; an empty buffer calls nothing, since a write of no bytes
// would cut the file short at its position. Gives 0, the DOS code of the failed call, or
// 101 for a short count that is an error.
uint16_t write_text_buffer(TextRecord& file, const PieceWrite& write, ShortCount short_count);

}  // namespace runtime
