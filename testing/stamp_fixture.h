// Test support for time stamps: one sample moment as the host and as DOS hold it, and the
// host's modification time of a file, read and set.
#pragma once
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace longname {

// 15 June 2023, 14:37:42 local time.
inline std::time_t stamp_time() {
  std::tm local{};
  local.tm_year = 2023 - 1900;
  local.tm_mon = 6 - 1;
  local.tm_mday = 15;
  local.tm_hour = 14;
  local.tm_min = 37;
  local.tm_sec = 42;
  local.tm_isdst = -1;
  return std::mktime(&local);
}
// The same moment as DOS packs it: the date in the high word, the time in the low word.
constexpr uint16_t stamp_date = ((2023 - 1980) << 9) | (6 << 5) | 15;
constexpr uint16_t stamp_clock = (14 << 11) | (37 << 5) | (42 / 2);
constexpr uint32_t packed_stamp = (uint32_t{stamp_date} << 16) | stamp_clock;

inline void set_host_time(const std::filesystem::path& path, std::time_t when) {
  using namespace std::chrono;
  std::filesystem::last_write_time(path, file_clock::from_sys(system_clock::from_time_t(when)));
}
inline std::time_t host_time(const std::filesystem::path& path) {
  using namespace std::chrono;
  return system_clock::to_time_t(file_clock::to_sys(std::filesystem::last_write_time(path)));
}

}  // namespace longname
