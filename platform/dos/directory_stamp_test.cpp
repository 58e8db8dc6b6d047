// When the names a directory was listed with may be used again: only for the same directory
// (another one put in its place can have the very same modification time), and only once
// its time lies far enough behind the listing that a later change must give it another one,
// also where the file system keeps whole or even seconds alone.
#include "platform/dos/host_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "testing/test_machine.h"

namespace platform::dos {
namespace directory_stamp_test {
namespace {

namespace fs = std::filesystem;

bool reachable(TestMachine& t, std::string_view name) { return !t.call(0x7143, name, Regs().bx(0)).carry(); }

// The names are asked for in another case, so that the directory's listing decides.
TEST(DirectoryStamp, ADirectorySwappedForAnotherOfTheSameTimeIsListedAgain) {
  TestMachine t;
  t.write_file("Tunes/Tune A.sid", "");
  t.write_file("Other/Tune B.sid", "");
  const fs::file_time_type an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(t.host("Tunes"), an_hour_ago);
  ASSERT_TRUE(reachable(t, "TUNES\\TUNE A.SID"));
  fs::rename(t.host("Tunes"), t.host("Old"));
  fs::rename(t.host("Other"), t.host("Tunes"));
  fs::last_write_time(t.host("Tunes"), an_hour_ago);
  EXPECT_TRUE(reachable(t, "TUNES\\TUNE B.SID"));
  EXPECT_FALSE(reachable(t, "TUNES\\TUNE A.SID"));
}

// The host's own calls, each passed on as it is.
#define VELKO_PASS_ON(name, faulty, parameters, arguments) \
  int name parameters override { return host_.name arguments; }
class PassedOn : public host::Calls {
 public:
  using Listing = host::Listing;
  VELKO_HOST_CALLS(VELKO_PASS_ON, VELKO_PASS_ON)

 protected:
  host::PosixCalls host_;
};
#undef VELKO_PASS_ON

// A host whose clock read `after` past the directory's time when a listing began, as a
// listing made that soon after a change finds it.
class ListedSoonAfter final : public PassedOn {
 public:
  explicit ListedSoonAfter(std::chrono::nanoseconds after) : after_(after.count()) {}
  int list(const std::string& path, host::Listing& out) override {
    const int error = host_.list(path, out);
    const int64_t began = int64_t{out.status.st_mtim.tv_sec} * 1'000'000'000 + out.status.st_mtim.tv_nsec + after_;
    out.began = timespec{static_cast<time_t>(began / 1'000'000'000), static_cast<long>(began % 1'000'000'000)};
    return error;
  }

 private:
  int64_t after_;
};

// A file system's stamps: to the nanosecond, cut to ticks of the coarse clock, or to whole
// seconds where the file system keeps no more (or two, where it keeps only even ones). A
// time of whole seconds may come from either, so a listing made less than two seconds
// after one is never used again; later, one stat shows that nothing changed.
TEST(DirectoryStamp, AListingMadeSoonAfterTheDirectoryChangedIsNotUsedAgain) {
  using namespace std::chrono_literals;
  const struct {
    const char* what;
    std::chrono::nanoseconds fraction;  // of the directory's time past its whole second
    std::chrono::nanoseconds listed_after;
    bool used_again;
  } rows[] = {
      {"fine stamp, listed in the same tick", 123'456'789ns, 5ms, false},
      {"fine stamp, listed ticks later", 123'456'789ns, 50ms, true},
      {"whole seconds, listed a second later", 0ns, 1s, false},
      {"two-second stamp, listed just short of two seconds later", 0ns, 1999ms, false},
      {"whole seconds, listed well after", 0ns, 3s, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ListedSoonAfter host(row.listed_after);
    TestMachineOptions options;
    options.host_calls = &host;
    TestMachine t(options);
    t.write_file("Tune.sid", "");
    const fs::file_time_type time =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - 1h) + row.fraction;
    const auto stamp = [&] { fs::last_write_time(t.root(), time); };
    stamp();
    ASSERT_TRUE(reachable(t, "TUNE.SID"));
    const uint32_t listings = t.machine().directory_work().listings;
    ASSERT_TRUE(reachable(t, "TUNE.SID"));
    EXPECT_EQ(t.machine().directory_work().listings, listings + (row.used_again ? 0u : 1u));
    t.write_file("Other.sid", "");
    stamp();
    if (!row.used_again) {
      EXPECT_TRUE(reachable(t, "OTHER.SID")) << "a later file in the same stamp";
    }
  }
}

}  // namespace
}  // namespace directory_stamp_test
}  // namespace platform::dos
