// The error codes that DOS answers in AX with the carry flag set, by their names. Every
// function of the machine answers with these, so a code reads the same wherever it is given.
// A code is a type of its own, so that it is never taken for a handle, a count or a register;
// it becomes a number only where a handler puts it into AX or the program reads it there.
#pragma once
#include <cstdint>

namespace platform::dos {

enum class DosError : uint16_t {
  invalid_function = 1,
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,
  invalid_handle = 6,
  invalid_access_code = 12,
  invalid_data = 13,
  invalid_drive = 15,
  current_directory = 16,  // the current directory cannot be removed
  not_same_device = 17,
  no_more_files = 18,
  write_fault = 29,
  read_fault = 30,
  general_failure = 31,
  sharing_violation = 32,
  file_exists = 80,
  negative_seek = 131,  // a seek to before the start of the file
};

// The code as AX holds it.
constexpr uint16_t code_of(DosError error) { return static_cast<uint16_t>(error); }

}  // namespace platform::dos
