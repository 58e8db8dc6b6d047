// The routing table: every slot starts with the runtime's own version, a replaced entry is
// what every caller reaches, and restoring the saved entry brings the old one back.
#include "testing/runtime_fixture.h"

namespace runtime {
namespace routing_table_test {
namespace {

class Routing : public RuntimeFixture {};

TEST_F(Routing, EverySlotHoldsAVersionAtStart) {
  const bool all_filled = std::apply(
      [](const auto&... entry) { return (static_cast<bool>(entry) && ...); }, rt.routes().entries);
  EXPECT_TRUE(all_filled);
}

// A caller of its own, as the program or the long-name layer is: it holds the runtime and
// calls the ordinary operations.
struct Caller {
  Runtime& rt;
  uint16_t count() { return rt.ArgCount(); }
  void erase(FileRecord& file) { rt.EraseFile(file); }
};

TEST_F(Routing, AReplacedEntryIsReachedByEveryCallerUntilItIsRestored) {
  write_file("A.DAT", "a");
  write_file("B.DAT", "b");
  const RoutingTable saved = rt.routes();
  Caller caller{rt};
  int erases = 0;
  // The replacement hands on to the saved short-name version, as the long-name layer does.
  rt.routes().at<slot::erase_file>() = [&](RecordRef file) {
    ++erases;
    saved.at<slot::erase_file>()(file);
  };
  rt.routes().at<slot::arg_count>() = [] { return uint16_t{42}; };

  FileRecord a, b;
  rt.AssignFile(a, "A.DAT");
  rt.AssignFile(b, "B.DAT");
  rt.EraseFile(a);
  caller.erase(b);
  EXPECT_EQ(erases, 2);
  EXPECT_FALSE(std::filesystem::exists(host("A.DAT")));
  EXPECT_FALSE(std::filesystem::exists(host("B.DAT")));
  EXPECT_EQ(rt.ArgCount(), 42);
  EXPECT_EQ(caller.count(), 42);

  rt.routes().copy_slot_from(saved, slot::erase_file);
  rt.routes().copy_slot_from(saved, slot::arg_count);
  write_file("A.DAT", "a");
  caller.erase(a);
  EXPECT_EQ(erases, 2);
  EXPECT_FALSE(std::filesystem::exists(host("A.DAT")));
  EXPECT_EQ(rt.ArgCount(), 0);
  EXPECT_EQ(caller.count(), 0);
}

}  // namespace
}  // namespace routing_table_test
}  // namespace runtime
