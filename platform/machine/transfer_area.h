// Where the program side puts the names and answer areas that it hands to a DOS function.
// The regions are fixed, so a call's pointers are the same in every run and a test
// can name them.
#pragma once
#include "platform/machine/memory.h"

namespace platform::machine::transfer_area {

constexpr uint16_t segment = 0x1000;
constexpr FarPtr first_name{segment, 0x0000};   // 256 bytes: DS:DX or DS:SI names
constexpr FarPtr second_name{segment, 0x0100};  // 256 bytes: the new name of a rename (ES:DI)
constexpr FarPtr answer{segment, 0x0200};       // 256 bytes: paths a function writes back
constexpr FarPtr record{segment, 0x0300};       // 256 bytes: small records (52-byte info, DTA)
constexpr FarPtr data{segment, 0x0400};         // the rest: read and write buffers
constexpr uint16_t data_size = 0xFC00;

}  // namespace platform::machine::transfer_area
