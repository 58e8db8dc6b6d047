// The route to DOS: where each call points the registers, what it lays there, and what it
// reads back.
#include "runtime/dos_route.h"

#include <array>
#include <string>

#include "platform/machine/transfer_area.h"
#include "testing/runtime_fixture.h"

namespace runtime {
namespace dos_route_test {
namespace {

namespace area = platform::machine::transfer_area;

class DosRouteTest : public RuntimeFixture {
 protected:
  // Recording begins before the test body runs, so a test's first call is already captured.
  DosRouteTest() { pc.recorder().start(); }
  // The one call recorded since the last look.
  platform::InterruptRecord only_call() {
    // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_EQ(pc.recorder().records().size(), 1u);
    // The record is copied out before the list is cleared; a reference would be left dangling.
    const platform::InterruptRecord call = pc.recorder().records().back();
    pc.recorder().clear();
    return call;
  }

  DosRoute& route = rt.dos();
};

// The version query reads no pointer, so each call shows only where the route put things.
TEST_F(DosRouteTest, NamesAndPathsGoToTheirPlacesAndTheOtherRegistersStay) {
  platform::machine::Registers regs = DosRoute::registers(0x3000);
  // A marker in a register that none of these calls uses, to show that it reaches the interrupt
  // unchanged.
  regs.bx = 0x1234;
  EXPECT_EQ(regs.ds, area::segment);
  EXPECT_EQ(regs.es, area::segment);

  route.call_with_name(regs, "NAME.TXT");
  auto call = only_call();
  EXPECT_EQ(call.before.bx, 0x1234);
  // Comparing whole far pointers checks segment and offset together. The extra parentheses keep
  // the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ((platform::machine::FarPtr{call.before.ds, call.before.dx}), area::first_name);
  EXPECT_EQ(call.ds_dx, "NAME.TXT");

  route.call_with_path(regs, "C:\\Long Path\\x");
  call = only_call();
  EXPECT_EQ((platform::machine::FarPtr{call.before.ds, call.before.si}), area::first_name);
  EXPECT_EQ(call.ds_si, "C:\\Long Path\\x");

  route.call_with_names(regs, "OLD.TXT", "NEW.TXT");
  call = only_call();
  EXPECT_EQ(call.ds_dx, "OLD.TXT");
  EXPECT_EQ((platform::machine::FarPtr{call.before.es, call.before.di}), area::second_name);
  EXPECT_EQ(call.es_di, "NEW.TXT");

  route.call_with_path_for_answer(regs, "TUNE.SID");
  call = only_call();
  EXPECT_EQ(call.ds_si, "TUNE.SID");
  EXPECT_EQ((platform::machine::FarPtr{call.before.es, call.before.di}), area::answer);

  // Of 300 characters 255 must arrive, at positions 0 to 254, with the zero at position 255.
  const std::string longest(300, 'n');
  route.call_with_name(regs, longest);
  EXPECT_EQ(only_call().ds_dx, longest.substr(0, 255));
  EXPECT_EQ(machine.memory().read8(area::first_name + 255), 0);
}

TEST_F(DosRouteTest, TheAnswerStandsBehindItsPrefix) {
  std::filesystem::create_directories(host("SUB"));
  rt.ChangeDir("SUB");
  pc.recorder().clear();
  const platform::machine::Registers regs = route.call_for_answer(DosRoute::registers(0x4700), "C:\\");
  EXPECT_FALSE(regs.carry());
  // The prefix "C:\" has three characters, so the service is pointed three bytes into the answer
  // area, while answer() still reads from its first byte.
  EXPECT_EQ((platform::machine::FarPtr{regs.ds, regs.si}), area::answer + 3);
  EXPECT_EQ(route.answer(), "C:\\SUB");
}

TEST_F(DosRouteTest, DataGoesOutWholeAndComesBackAsFarAsTheCallReported) {
  write_file("A.DAT", "");
  // Access code 2 opens the file for both writing and reading, as the two halves of this test
  // need; the handle comes back in AX.
  const auto handle = route.call_with_name(DosRoute::registers(0x3D02), "A.DAT").ax;
  platform::machine::Registers regs = DosRoute::registers(0x4000);
  regs.bx = handle;
  const std::string text = "abcdef";
  regs = route.call_writing(regs, std::span(reinterpret_cast<const uint8_t*>(text.data()), 6));
  EXPECT_EQ(regs.ax, 6);
  EXPECT_EQ(read_file("A.DAT"), text);

  regs = DosRoute::registers(0x4200);
  regs.bx = handle;
  route.call(regs);  // back to the start
  // The file holds six bytes, but the next read reports only two, which separates the count asked
  // for from the count delivered.
  shorten_next(0x3F00, 2);
  std::array<uint8_t, 6> into;
  // The filler shows which bytes the read touched: "ab" replaces the first two and four stay 'z'.
  into.fill('z');
  regs = DosRoute::registers(0x3F00);
  regs.bx = handle;
  regs = route.call_reading(regs, into);
  // The full size of the span was asked for, so the short result comes from the call and not from
  // a smaller request.
  EXPECT_EQ(pc.recorder().records().back().before.cx, 6);
  EXPECT_EQ(regs.ax, 2);
  EXPECT_EQ(std::string(into.begin(), into.end()), "abzzzz");
}

}  // namespace
}  // namespace dos_route_test
}  // namespace runtime
