// DOS stamps against host times, and the time-stamp calls of the machine agreeing on them.
#include "platform/dos/dos_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "testing/test_machine.h"

namespace platform::dos {
namespace dos_time_test {
namespace {

using machine::Registers;
using dos_time::Stamp;

constexpr uint16_t date(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr uint16_t time_of(int hours, int minutes, int seconds) {
  return static_cast<uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2));
}

TEST(DosTime, StampsRoundTripInTwoSecondSteps) {
  const Stamp stamp{date(2024, 2, 29), time_of(13, 45, 58), 0};
  const DosResult<timespec> host = dos_time::host_time_for(stamp);
  ASSERT_TRUE(host);
  EXPECT_EQ(dos_time::stamp_for(*host), stamp);
  EXPECT_EQ(dos_time::stamp_for({host->tv_sec + 1, 500'000'000}), (Stamp{stamp.date, stamp.time, 150}));
}

TEST(DosTime, FieldsOutOfRangeAreRefused) {
  for (const Stamp stamp : {Stamp{date(2023, 2, 29), 0, 0}, Stamp{date(2024, 13, 1), 0, 0},
                            Stamp{date(2024, 1, 0), 0, 0}, Stamp{date(2024, 1, 1), time_of(24, 0, 0), 0},
                            Stamp{date(2024, 1, 1), time_of(0, 60, 0), 0}, Stamp{date(2024, 1, 1), 30, 0}}) {
    const DosResult<timespec> host = dos_time::host_time_for(stamp);
    ASSERT_FALSE(host) << stamp.date << " " << stamp.time;
    EXPECT_EQ(host.error(), DosError::invalid_data);
  }
}

TEST(DosTime, TimesDosCannotNameGiveTheNearestStamp) {
  EXPECT_EQ(dos_time::stamp_for({0, 0}), (Stamp{date(1980, 1, 1), 0, 0}));
  const Stamp last = dos_time::stamp_for({std::numeric_limits<int32_t>::max() * 3LL, 0});
  EXPECT_EQ(last.date, date(2107, 12, 31));
}

// Each field at its last value and at the first beyond it, and the calendar's leap rules
// across the years DOS can name.
TEST(DosTime, EachFieldTakesItsLastValueAndRefusesTheNext) {
  const struct {
    Stamp stamp;
    bool valid;
  } rows[] = {
      {{date(1980, 1, 1), 0, 0}, true},
      {{date(2107, 12, 31), time_of(23, 59, 58), 199}, true},
      {{date(2024, 12, 31), 0, 0}, true},
      {{date(2024, 0, 1), 0, 0}, false},
      {{date(2024, 4, 30), 0, 0}, true},
      {{date(2024, 4, 31), 0, 0}, false},
      {{date(1980, 2, 29), 0, 0}, true},
      {{date(2000, 2, 29), 0, 0}, true},  // a century divisible by 400
      {{date(2100, 2, 29), 0, 0}, false},  // a century that is not
      {{date(2023, 2, 28), 0, 0}, true},
      {{date(2024, 1, 1), time_of(0, 0, 58), 100}, true},
      {{date(2024, 1, 1), 0, 200}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "date " << row.stamp.date << " time " << row.stamp.time << " hundredths "
                                    << int{row.stamp.hundredths});
    const DosResult<timespec> host = dos_time::host_time_for(row.stamp);
    ASSERT_EQ(bool(host), row.valid);
    if (host) {
      EXPECT_EQ(dos_time::stamp_for(*host), row.stamp);
    }
  }
}

// The host time of a moment of local time.
timespec local(int year, int month, int day, int hours, int minutes, int seconds) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hours;
  fields.tm_min = minutes;
  fields.tm_sec = seconds;
  fields.tm_isdst = -1;
  return {std::mktime(&fields), 0};
}

// Either side of each end of the range: the moment just outside gives the end's stamp, the
// one just inside its own.
TEST(DosTime, EachEndOfTheRangeHoldsOnBothSides) {
  constexpr Stamp first{date(1980, 1, 1), 0, 0};
  constexpr Stamp last{date(2107, 12, 31), time_of(23, 59, 58), 199};
  EXPECT_EQ(dos_time::stamp_for(local(1979, 12, 31, 23, 59, 59)), first);
  EXPECT_EQ(dos_time::stamp_for(local(1980, 1, 1, 0, 0, 1)), (Stamp{date(1980, 1, 1), 0, 100}));
  EXPECT_EQ(dos_time::stamp_for(local(2107, 12, 31, 23, 59, 58)), (Stamp{last.date, last.time, 0}));
  EXPECT_EQ(dos_time::stamp_for(local(2108, 1, 1, 0, 0, 0)), last);
}

TEST(DosTime, FileTimesCountFrom1601) {
  EXPECT_EQ(dos_time::file_time_for({0, 0}), 116444736000000000ull);
  const timespec back = dos_time::host_time_for_file_time(116444736000000000ull + 12'345'678);
  EXPECT_EQ(back.tv_sec, 1);
  EXPECT_EQ(back.tv_nsec, 234'567'800);
}

// Local time with summer time for as long as it lives: Central European time, an hour
// ahead of UTC and two from the last Sunday of March, 02:00, to the last Sunday of October,
// 03:00. Given by its rule, so that no zone database is needed.
class ZoneWithSummerTime {
 public:
  ZoneWithSummerTime() {
    if (const char* zone = std::getenv("TZ")) before_ = zone;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  ~ZoneWithSummerTime() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneWithSummerTime(const ZoneWithSummerTime&) = delete;
  ZoneWithSummerTime& operator=(const ZoneWithSummerTime&) = delete;

 private:
  std::optional<std::string> before_;
};

// The host time of a moment given in UTC.
std::time_t utc(std::chrono::year_month_day day, std::chrono::seconds time_of_day) {
  return std::chrono::system_clock::to_time_t(std::chrono::sys_days(day) + time_of_day);
}

// A stamp is the local time of its moment: in winter an hour ahead of UTC, in summer two,
// on each side of both switches.
TEST(DosTime, StampsAreLocalTimeOnEachSideOfTheSummerTimeSwitch) {
  using namespace std::chrono;
  const ZoneWithSummerTime zone;
  const struct {
    const char* what;
    Stamp stamp;
    std::time_t host;
  } rows[] = {
      {"winter", {date(2023, 1, 15), time_of(14, 37, 42), 0}, utc(2023y / 1 / 15, hours(13) + minutes(37) + seconds(42))},
      {"summer", {date(2023, 6, 15), time_of(14, 37, 42), 0}, utc(2023y / 6 / 15, hours(12) + minutes(37) + seconds(42))},
      {"the last stamp before summer time", {date(2023, 3, 26), time_of(1, 59, 58), 0},
       utc(2023y / 3 / 26, minutes(59) + seconds(58))},
      {"the first stamp of summer time", {date(2023, 3, 26), time_of(3, 0, 0), 0}, utc(2023y / 3 / 26, hours(1))},
      {"the last stamp before the hour that comes twice", {date(2023, 10, 29), time_of(1, 59, 58), 0},
       utc(2023y / 10 / 28, hours(23) + minutes(59) + seconds(58))},
      {"the first stamp after it", {date(2023, 10, 29), time_of(3, 0, 0), 0}, utc(2023y / 10 / 29, hours(2))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const DosResult<timespec> host = dos_time::host_time_for(row.stamp);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->tv_sec, row.host);
    EXPECT_EQ(dos_time::stamp_for({row.host, 0}), row.stamp);
  }
}

// The stamps these set lie in summer and in winter.
class TimeCalls : public ::testing::Test {
 protected:
  void SetUp() override { t.write_file("Long Name.sid", "PSID"); }

  const ZoneWithSummerTime zone_;

  Stamp stamp_of_handle(uint16_t handle) {
    const Registers regs = t.call(0x5700, Regs().bx(handle));
    EXPECT_FALSE(regs.carry());
    return {regs.dx, regs.cx, 0};
  }
  uint16_t open() { return t.call(0x716C, "Long Name.sid", Regs().bx(0x12).dx(1)).ax; }

  TestMachine t;
};

TEST_F(TimeCalls, StampSetByNameOnAClosedFileIsWhatTheHandleReports) {
  const Stamp wanted{date(2001, 9, 8), time_of(7, 6, 4), 0};
  ASSERT_FALSE(t.call(0x7143, "long name.sid", Regs().bx(3).di(wanted.date).cx(wanted.time)).carry());
  EXPECT_EQ(stamp_of_handle(open()), wanted);
  const Registers by_name = t.call(0x7143, "Long Name.sid", Regs().bx(4));
  EXPECT_EQ(by_name.di, wanted.date);
  EXPECT_EQ(by_name.cx, wanted.time);
  const Registers invalid = t.call(0x7143, "Long Name.sid", Regs().bx(3).di(date(2001, 2, 30)));
  EXPECT_EQ(error_of(invalid), DosError::invalid_data);
}

TEST_F(TimeCalls, HandleInformationAndConversionGiveTheStampOf5700) {
  const uint16_t handle = open();
  const Stamp expected = stamp_of_handle(handle);
  ASSERT_FALSE(t.call(0x71A6, Regs().bx(handle).dx(machine::transfer_area::record.offset)).carry());
  EXPECT_EQ(t.memory().read32(machine::transfer_area::record + 0x24), 4u) << "the size";
  const Registers converted =
      t.call(0x71A7, Regs().bx(0).si(static_cast<uint16_t>(machine::transfer_area::record.offset + 0x14)));
  ASSERT_FALSE(converted.carry());
  EXPECT_EQ((Stamp{converted.dx, converted.cx, 0}), expected);
  EXPECT_LT(converted.bh(), 200);
  const Registers back =
      t.call(0x71A7, Regs().bx(1).dx(expected.date).cx(expected.time).di(machine::transfer_area::answer.offset));
  ASSERT_FALSE(back.carry());
  const Registers again = t.call(0x71A7, Regs().bx(0).si(machine::transfer_area::answer.offset));
  EXPECT_EQ((Stamp{again.dx, again.cx, 0}), expected);
}

TEST_F(TimeCalls, StampSetOnAHandleOutlastsLaterWrites) {
  const uint16_t handle = open();
  const Stamp wanted{date(1999, 12, 31), time_of(23, 59, 58), 0};
  ASSERT_FALSE(t.call(0x5701, Regs().bx(handle).dx(wanted.date).cx(wanted.time)).carry());
  t.call(0x4000, Regs().bx(handle).cx(4).dx(machine::transfer_area::data.offset));
  ASSERT_FALSE(t.call(0x3E00, Regs().bx(handle)).carry());
  const Registers closed = t.call(0x5700, Regs().bx(handle));
  EXPECT_EQ(error_of(closed), DosError::invalid_handle);
  EXPECT_EQ(stamp_of_handle(open()), wanted);
}

}  // namespace
}  // namespace dos_time_test
}  // namespace platform::dos
