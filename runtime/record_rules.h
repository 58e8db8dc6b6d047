// The rules about an open typed or untyped file record that the runtime's own operations
// and the long-name layer's share: when an open may go ahead, how a record and its handle
// are closed, and the name a record keeps after a rename. Each version raises DOS its own
// way, so the close of a handle is handed in.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/records.h"
#include "runtime/routing_table.h"

namespace runtime {

class DosRoute;
class Runtime;

// Raises DOS function 3Eh on the handle; gives 0 or the DOS code.
using HandleClose = std::function<uint16_t(uint16_t handle)>;

// The runtime's own close of a handle: 3Eh on registers of its own.
HandleClose runtime_handle_close(DosRoute& route);

// Closes the handle unless it is one of the standard handles 0 to 4, which belong to the
// program's whole run. Gives 0 or the DOS code.
uint16_t close_unless_standard(uint16_t handle, const HandleClose& close);

// 103 for a record that is not open; else its handle is closed, a failure's code is left
// pending, and the record is closed either way. A pending code survives a close.
void close_record(Runtime& runtime, FileRecord& file, const HandleClose& close);

// Before an open: a record still open is closed by `close` first, so that its handle is not
// lost, and a record in any state but closed is refused with 102 (false).
bool ready_to_open(Runtime& runtime, FileRecord& file, const CloseFileEntry& close);

// The record follows its file to the new name, as far as the name field holds it.
void follow_rename(FileRecord& file, std::string_view new_name);

}  // namespace runtime
