// The DOS attributes of a host entry: read-only is the owner's write permission, directory
// the entry's kind, and hidden, system and archive are kept in an extended attribute.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dos/host_files.h"

namespace platform::dos::dos_attributes {

constexpr uint8_t read_only = 0x01;
constexpr uint8_t hidden = 0x02;
constexpr uint8_t system = 0x04;
constexpr uint8_t volume_label = 0x08;
constexpr uint8_t directory = 0x10;
constexpr uint8_t archive = 0x20;

uint8_t of(HostFiles& host, const std::string& path, const FileStatus& status);
// 5 for the directory or volume-label bit, or an entry that is neither file nor directory.
DosResult<> set(HostFiles& host, const std::string& path, const FileStatus& status, uint16_t attributes);

}  // namespace platform::dos::dos_attributes
