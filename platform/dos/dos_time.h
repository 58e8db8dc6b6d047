// DOS time stamps against host times: the packed date and time of a directory entry, in
// local time and two-second steps, and the 64-bit file time of the long-filename functions
// (100-nanosecond steps since 1601, UTC).
#pragma once
#include <cstdint>
#include <ctime>

#include "platform/dos/dos_result.h"

namespace platform::dos::dos_time {

struct Stamp {
  uint16_t date = 0;        // bits 9-15 year - 1980, 5-8 month, 0-4 day
  uint16_t time = 0;        // bits 11-15 hours, 5-10 minutes, 0-4 seconds / 2
  uint8_t hundredths = 0;   // 0-199: what the two-second step leaves out
  bool operator==(const Stamp&) const = default;
};

// A host time as a DOS stamp. DOS cannot name a time before 1980 or after 2107, so such a
// time gives the first or the last stamp there is.
Stamp stamp_for(const timespec& host_time);
// 13 (invalid data) when a field is out of its range (month 13, February 30, 24 hours, ...).
DosResult<timespec> host_time_for(const Stamp& stamp);

uint64_t file_time_for(const timespec& host_time);
timespec host_time_for_file_time(uint64_t file_time);

}  // namespace platform::dos::dos_time
