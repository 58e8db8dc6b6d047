// Setting attributes on the host: only what changes is written, so that an entry's change
// time moves only when its attributes do.
#include "platform/dos/dos_attributes.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/faulty_calls.h"
#include "testing/test_machine.h"

namespace platform::dos {
namespace dos_attributes_test {
namespace {

using host::HostCall;

// The calls that change an entry's metadata.
std::vector<HostCall> metadata_writes(const host::FaultyCalls& calls, size_t from) {
  std::vector<HostCall> writes;
  // Calls recorded before from belong to the setup and are skipped; the order of the rest is kept,
  // since the caller compares whole lists.
  for (size_t i = from; i < calls.recorded().size(); ++i) {
    const HostCall call = calls.recorded()[i].call;
    if (call == HostCall::setxattr || call == HostCall::chmod) writes.push_back(call);
  }
  return writes;
}

TEST(SetAttributes, WritesOnlyWhatChanges) {
  struct Row {
    const char* what;
    bool directory;
    std::optional<uint16_t> before;  // set first; none: as the host made the entry
    uint16_t set;
    std::vector<HostCall> writes;
  };
  // A new file reads as 0x20, so setting 0x21 differs by 0x01 alone, which a file's mask of 0x26
  // drops: chmod and no setxattr. A directory's mask is 0x27, so there the same bit reaches the
  // attribute.
  const Row rows[] = {
      {"a new file is waiting to be archived already", false, {}, 0x20, {}},
      {"a hidden file kept hidden", false, 0x22, 0x22, {}},
      {"a read-only file kept read-only", false, 0x21, 0x21, {}},
      {"read-only alone is the mode", false, {}, 0x21, {HostCall::chmod}},
      {"hidden is the extended attribute", false, {}, 0x22, {HostCall::setxattr}},
      {"the archive bit cleared", false, {}, 0x00, {HostCall::setxattr}},
      {"a new directory has none", true, {}, 0x00, {}},
      {"a directory's read-only bit is the extended attribute", true, {}, 0x01, {HostCall::setxattr}},
  };
  for (const Row& row : rows) {
    // Declared before the machine that is given its address, so it is destroyed after it.
    host::FaultyCalls calls;
    TestMachineOptions options;
    options.host_calls = &calls;
    TestMachine t(options);
    if (row.directory) {
      t.make_directory("ENTRY");
    } else {
      t.write_file("ENTRY", "x");
    }
    if (row.before) {
      // A failed setup ends the whole test, while a failed expectation below lets the later rows
      // run.
      ASSERT_FALSE(t.call(0x4301, "ENTRY", Regs().cx(*row.before)).carry()) << row.what;
    }
    // Taken after the setup, so that the writes of the first set are not counted.
    const size_t from = calls.recorded().size();
    EXPECT_FALSE(t.call(0x4301, "ENTRY", Regs().cx(row.set)).carry()) << row.what;
    EXPECT_EQ(metadata_writes(calls, from), row.writes) << row.what;
    // Set refuses the directory bit, yet a read reports it from the entry's kind: a directory set
    // to 0x01 reads 0x11.
    const uint16_t kind = row.directory ? dos_attributes::directory : 0;
    EXPECT_EQ(t.call(0x4300, "ENTRY").cx, row.set | kind) << row.what;
  }
}

}  // namespace
}  // namespace dos_attributes_test
}  // namespace platform::dos
