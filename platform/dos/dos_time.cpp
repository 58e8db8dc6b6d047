// Conversions between host times and DOS stamps and file times.
#include "platform/dos/dos_time.h"

#include <chrono>

namespace platform::dos::dos_time {
namespace {

// Converts in both directions between host times and two DOS forms. Packed stamps go through the C
// library's local time, so their results depend on the process's time zone, while file times are
// plain UTC arithmetic. A host time outside the DOS years is clamped to an end stamp, but a stamp
// with an impossible field is refused.
constexpr int first_year = 1980;
constexpr int last_year = first_year + 127;
constexpr int64_t seconds_from_1601_to_1970 = 11644473600;
constexpr int64_t file_time_steps = 10'000'000;  // per second

constexpr Stamp first_stamp{(1 << 5) | 1, 0, 0};
constexpr Stamp last_stamp{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29, 199};

// A day of the calendar, by the standard library's rules of months and leap years.
bool is_date(int year, int month, int day) {
  if (month < 1 || day < 1) return false;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

}  // namespace

Stamp stamp_for(const timespec& host_time) {
  std::tm local{};
  if (localtime_r(&host_time.tv_sec, &local) == nullptr) return first_stamp;
  const int year = local.tm_year + 1900;
  if (year < first_year) return first_stamp;
  if (year > last_year) return last_stamp;
  Stamp stamp;
  stamp.date = static_cast<uint16_t>(((year - first_year) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  // A leap second (tm_sec 60) still fits the last two-second step of its minute.
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  stamp.time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (seconds / 2));
  // The odd second lost by halving moves here: 59.5 seconds gives step 29 and 150 hundredths.
  stamp.hundredths = static_cast<uint8_t>((seconds % 2) * 100 + host_time.tv_nsec / 10'000'000);
  return stamp;
}

DosResult<timespec> host_time_for(const Stamp& stamp) {
  const int year = first_year + (stamp.date >> 9);
  const int month = (stamp.date >> 5) & 0x0F;
  const int day = stamp.date & 0x1F;
  const int hours = stamp.time >> 11;
  const int minutes = (stamp.time >> 5) & 0x3F;
  const int seconds = (stamp.time & 0x1F) * 2 + stamp.hundredths / 100;
  // Checked before mktime, which would otherwise normalise February 30 into a day in March and
  // succeed.
  if (!is_date(year, month, day)) return DosError::invalid_data;
  if (hours > 23 || minutes > 59 || seconds > 59 || stamp.hundredths > 199) return DosError::invalid_data;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hours;
  local.tm_min = minutes;
  local.tm_sec = seconds;
  local.tm_isdst = -1;  // the rules of that day decide summer time
  const time_t when = mktime(&local);
  // -1 can only mean failure here, as the moment it would name lies in 1969 and stamps begin in
  // 1980.
  if (when == static_cast<time_t>(-1)) return DosError::invalid_data;
  // A whole second in the hundredths was already added to seconds, so 150 leaves 50, or
  // 500,000,000 ns.
  return timespec{when, static_cast<long>(stamp.hundredths % 100) * 10'000'000};
}

uint64_t file_time_for(const timespec& host_time) {
  const int64_t seconds = host_time.tv_sec + seconds_from_1601_to_1970;
  // Times before 1601 become 0; cast to unsigned, a negative count would wrap to a huge one.
  if (seconds < 0) return 0;
  return static_cast<uint64_t>(seconds) * file_time_steps + static_cast<uint64_t>(host_time.tv_nsec) / 100;
}

timespec host_time_for_file_time(uint64_t file_time) {
  // Dividing while still unsigned keeps the quotient within int64_t, so times before 1970 come out
  // as negative seconds with a non-negative nanosecond part.
  const auto seconds = static_cast<int64_t>(file_time / file_time_steps) - seconds_from_1601_to_1970;
  return timespec{static_cast<time_t>(seconds), static_cast<long>(file_time % file_time_steps) * 100};
}

}  // namespace platform::dos::dos_time
