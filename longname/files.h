// Long-name open, create, erase, rename and close of typed and untyped files, and the
// create-or-open step (LongOpen) that the text files share. Binding a name calls no
// service, so slot 9 keeps the runtime's own AssignFile as its long-name version.
#pragma once
#include <array>
#include <cstdint>

#include "longname/layer_parts.h"
#include "runtime/lstring.h"
#include "runtime/records.h"
#include "runtime/routing_table.h"

namespace longname {

// The actions LongOpen hands the create-or-open service.
constexpr uint16_t action_open_existing = 0x01;
constexpr uint16_t action_create_new = 0x10;
constexpr uint16_t action_replace = 0x12;  // empty an existing file, create a missing one

// The fields of a record that an open fills in, alike in both kinds of record.
struct OpenFields {
  uint16_t& handle;
  uint16_t& mode;
  uint16_t& size_word;  // record_size or buffer_size: the record's third field
  std::array<char, runtime::name_size>& name;
  OpenFields(runtime::FileRecord& r)  // NOLINT: either record
      : handle(r.handle), mode(r.mode), size_word(r.record_size), name(r.name) {}
  OpenFields(runtime::TextRecord& r)  // NOLINT
      : handle(r.handle), mode(r.mode), size_word(r.buffer_size), name(r.name) {}
};

class Files {
 public:
  Files(runtime::Runtime& runtime, DosServices& dos, Redirect& redirect);

  // Slots 4, 5, 6, 7 and 10.
  void add_long_versions(runtime::RoutingTable& long_versions);

  // True when the service took the call (whether it succeeded or not), false when it
  // answered that long names are unsupported.
  bool LongOpen(OpenFields record, uint16_t size_word, uint16_t action, bool is_text);
  void ResetFile(runtime::FileRecord& file, uint16_t record_size);
  void RewriteFile(runtime::FileRecord& file, uint16_t record_size);
  void EraseFile(runtime::RecordRef file);
  void RenameFile(runtime::FileRecord& file, const runtime::LString& new_name);
  void CloseFile(runtime::FileRecord& file);

  // What the delete that a rewrite starts with leaves for the create: code 0 when the create
  // may go on, with the action it takes; else the code, also left in io_result.
  struct EraseOutcome {
    uint16_t code = 0;
    uint16_t create_action = action_create_new;
  };
  // The delete, through whichever erase slot 6 runs now.
  EraseOutcome erase_before_rewrite(runtime::RecordRef file);
  // Closes a handle with DOS function 3Eh through the shared record, except the standard
  // handles 0 to 4, which belong to the program's whole run. Gives 0 or the DOS error code.
  uint16_t close_handle(uint16_t handle);

  // The alias number the next create-or-open hands the service; used once.
  uint8_t alias_hint = 0;

 private:
  // Closes a record that is still open through the routing table; false, with 102, for a
  // record in another state.
  bool ready_to_open(runtime::FileRecord& file);
  // 3Eh on the handle, whatever it is; 0 or the DOS code.
  uint16_t close_any_handle(uint16_t handle);

  runtime::Runtime& runtime_;
  DosServices& dos_;
  Redirect& redirect_;
};

}  // namespace longname
