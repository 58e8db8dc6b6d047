// The runtime's own text driver on the machine: reading across buffers, a short write, the
// standard files. Binding, opening and the round trip of a named file are in the long-name
// layer's tests, run against both drivers.
#include <string>
#include <vector>

#include "testing/runtime_fixture.h"

namespace runtime {
namespace text_driver_test {
namespace {

class TextDriverTest : public RuntimeFixture {
 protected:
  TextRecord assigned(const std::string& name) {
    TextRecord file;
    rt.AssignTextFile(file, LString(name));
    return file;
  }
};

TEST_F(TextDriverTest, ReadsAFileLongerThanTheBuffer) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    expected.push_back("line " + std::to_string(i));
    text += expected.back() + (i % 2 ? "\r\n" : "\n");
  }
  write_file("IN.TXT", text);
  TextRecord file = assigned("IN.TXT");
  rt.ResetText(file);
  std::vector<std::string> lines;
  while (!rt.EofText(file)) lines.push_back(rt.ReadLineText(file).str());
  rt.CloseText(file);
  EXPECT_EQ(rt.io_result(), 0);
  EXPECT_EQ(lines, expected);
}

TEST_F(TextDriverTest, AShortWriteOnCloseGivesShortWrite) {
  TextRecord file = assigned("OUT.TXT");
  rt.RewriteText(file);
  rt.WriteText(file, "abcdef");
  shorten_next(0x4000, 2);
  rt.CloseText(file);
  EXPECT_EQ(rt.io_result(), error_short_write);
  EXPECT_EQ(file.mode, mode_closed);
}

TEST_F(TextDriverTest, StandardOutputWritesHandle1AtTheEndOfEveryStatement) {
  pc.recorder().start();
  rt.WriteText(rt.output(), "hi");
  rt.WriteLineText(rt.output(), "there");
  ASSERT_EQ(recorded_functions(), (std::vector<uint8_t>{0x40, 0x40}));
  EXPECT_EQ(pc.recorder().records()[0].before.bx, 1);
  EXPECT_EQ(pc.recorder().records()[0].before.cx, 2);
  EXPECT_EQ(pc.recorder().records()[1].before.cx, 7);
  EXPECT_EQ(rt.io_result(), 0);
  // Closing the standard output closes no handle.
  pc.recorder().clear();
  rt.CloseText(rt.output());
  EXPECT_TRUE(recorded_functions().empty());
}

TEST_F(TextDriverTest, StandardInputReadsHandle0) {
  ASSERT_EQ(rt.input().mode, mode_input);
  pc.recorder().start();
  rt.EofText(rt.input());
  ASSERT_FALSE(recorded_functions().empty());
  EXPECT_EQ(pc.recorder().records()[0].before.ax, 0x3F00);
  EXPECT_EQ(pc.recorder().records()[0].before.bx, 0);
}

}  // namespace
}  // namespace text_driver_test
}  // namespace runtime
