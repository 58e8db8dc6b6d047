// The error codes that DOS answers in AX with the carry flag set, by their names. Every
// service of the machine answers with these, so a code reads the same wherever it is given.
#pragma once
#include <cstdint>

namespace platform::dos_error {

constexpr uint16_t invalid_function = 1;
constexpr uint16_t file_not_found = 2;
constexpr uint16_t path_not_found = 3;
constexpr uint16_t too_many_open_files = 4;
constexpr uint16_t access_denied = 5;
constexpr uint16_t invalid_handle = 6;
constexpr uint16_t invalid_access_code = 12;
constexpr uint16_t invalid_data = 13;
constexpr uint16_t invalid_drive = 15;
constexpr uint16_t current_directory = 16;  // the current directory cannot be removed
constexpr uint16_t not_same_device = 17;
constexpr uint16_t no_more_files = 18;
constexpr uint16_t write_fault = 29;
constexpr uint16_t read_fault = 30;
constexpr uint16_t general_failure = 31;
constexpr uint16_t sharing_violation = 32;
constexpr uint16_t file_exists = 80;
constexpr uint16_t negative_seek = 131;  // a seek to before the start of the file

}  // namespace platform::dos_error
