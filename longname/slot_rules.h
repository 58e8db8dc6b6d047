// What each slot's long-name version does when its service fails, stated once for all
// eighteen: the error variable that takes the code, and what the answer 7100h (long names
// unsupported) does to the slot. Redirect::settle follows it.
#pragma once
#include <cstdint>
#include <iterator>

#include "runtime/routing_table.h"

namespace longname {

// Where a long-name operation leaves the code of a failure other than 7100h.
enum class ErrorVariable : uint8_t { none, io_result, dos_error };

struct ErrorRule {
  ErrorVariable variable;
  // A create that met an existing file (80) is reported as access denied (5): the erase
  // before it was refused.
  bool exists_as_denied = false;
};

inline constexpr ErrorRule in_io_result{ErrorVariable::io_result};
inline constexpr ErrorRule open_in_io_result{ErrorVariable::io_result, true};
inline constexpr ErrorRule in_dos_error{ErrorVariable::dos_error};
inline constexpr ErrorRule reported_nowhere{ErrorVariable::none};

// What the answer 7100h does.
enum class FallBack : uint8_t {
  short_version,    // the slot goes back for good and its short-name version takes the same call
  short_text_open,  // the slot goes back for good; the text record being opened opens the short way
  never,            // no long-filename service: the slot keeps its long-name version
};

struct SlotRule {
  ErrorRule error;
  FallBack fall_back;
};

inline constexpr SlotRule slot_rules[] = {
    {in_io_result, FallBack::short_version},          // MakeDir
    {in_io_result, FallBack::short_version},          // RemoveDir
    {in_io_result, FallBack::short_version},          // ChangeDir
    {in_io_result, FallBack::short_version},          // GetDir
    {open_in_io_result, FallBack::short_version},     // ResetFile
    {open_in_io_result, FallBack::short_version},     // RewriteFile, at its create
    {in_io_result, FallBack::short_version},          // EraseFile
    {in_io_result, FallBack::short_version},          // RenameFile
    {open_in_io_result, FallBack::short_text_open},   // AssignTextFile, at the text open
    {reported_nowhere, FallBack::never},              // AssignFile
    {in_io_result, FallBack::never},                  // CloseFile, by the classic close
    {reported_nowhere, FallBack::never},              // ArgCount
    {reported_nowhere, FallBack::never},              // ArgString; its long path has a fall-back of its own
    {in_dos_error, FallBack::short_version},          // GetFileAttr
    {in_dos_error, FallBack::short_version},          // SetFileAttr
    {in_dos_error, FallBack::short_version},          // GetFileTime, at either of its two services
    {in_dos_error, FallBack::short_version},          // SetFileTime
    {reported_nowhere, FallBack::short_version},      // SearchPath: a failed query names no file
};
static_assert(std::size(slot_rules) == runtime::slot::count);

}  // namespace longname
