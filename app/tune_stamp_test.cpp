// The time stamp that the PSID file carries after a run, Velko run in process on a machine
// whose clock the test sets: a changed tune stamps the file with the time of its close.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/program.h"
#include "testing/faulty_calls.h"
#include "testing/psid_image.h"
#include "testing/stamp_fixture.h"
#include "testing/test_machine.h"

namespace app {
namespace tune_stamp_test {
namespace {

// The file was last written a year before the run; the machine's clock stands at the stamp
// sample. A changed tune takes the clock's time, a cancelled run leaves the file's own.
TEST(TuneStamp, AChangedTuneTakesTheTimeOfItsClose) {
  const std::time_t clock_time = longname::stamp_time();
  const std::time_t before = clock_time - 365 * 86400;
  struct Row {
    const char* what;
    std::vector<std::string> arguments;
    std::time_t stamp;
  };
  const Row rows[] = {
      {"tune changed", {"My Tune.sid", "2"}, clock_time},
      {"cancelled", {"My Tune.sid"}, before},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    platform::host::FaultyCalls calls;
    calls.set_clock({clock_time, 0});
    platform::TestMachineOptions options;
    options.host_calls = &calls;
    options.arguments = row.arguments;
    options.keys = "\r";
    platform::TestMachine t(options);
    const inspector::Bytes image = inspector::psid_image();
    t.write_file("My Tune.sid", std::string(image.begin(), image.end()));
    longname::set_host_time(t.host("My Tune.sid"), before);
    EXPECT_EQ(run_velko(t.machine()), 0);
    EXPECT_EQ(longname::host_time(t.host("My Tune.sid")), row.stamp);
  }
}

}  // namespace
}  // namespace tune_stamp_test
}  // namespace app
