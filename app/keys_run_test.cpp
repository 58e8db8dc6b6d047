// What typed keys make of an answer, through the built binary. On a terminal and from a
// pipe alike, a character that code page 437 cannot hold stands in the answer as a "?", so
// the answer is refused as it was typed instead of naming another file or number; an Esc
// that arrives together with the next key clears the line, and that key is typed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"
#include "testing/velko_on_terminal.h"

namespace keys_run_test {
namespace {

namespace fs = std::filesystem;
using app::testing::describe;
using app::testing::VelkoOnTerminal;
using inspector::Bytes;

class VelkoKeys : public ::testing::Test {
 protected:

  void write_psid(const std::string& name) const {
    app::testing::write_file(dir_.path() / name, original_);
  }
  Bytes bytes_of(const std::string& name) const {
    return app::testing::file_bytes(dir_.path() / name);
  }
  static void expect_exit_code_zero(const std::optional<int>& status) {
    ASSERT_TRUE(status.has_value()) << "the run did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status);
  }

  const app::testing::TemporaryDirectory dir_;
  const Bytes original_ = inspector::psid_image();
};

// Were the "ø" left out, the name would open t.sid, and the tune typed after it would be
// written there.
TEST_F(VelkoKeys, ATypedNameWithACharacterTheCodePageLacksIsRefusedAsTyped) {
  write_psid("t.sid");
  VelkoOnTerminal velko(dir_.path(), {});
  ASSERT_TRUE(velko.started());
  ASSERT_TRUE(velko.shows(" SID file to view/change: ")) << velko.shown_since_mark();
  velko.mark();
  velko.type("t\xC3\xB8.sid\r2\r");
  EXPECT_TRUE(velko.shows(" Oops, there was a disk error! File \"t?.sid\" may not exist!"))
      << velko.shown_since_mark();
  expect_exit_code_zero(velko.ended());
  EXPECT_EQ(bytes_of("t.sid"), original_);
}

// printf '\xff\xfe3\n' | velko x.sid
TEST_F(VelkoKeys, APipedTuneWithBytesThatAreNotUtf8IsAWrongTuneNumber) {
  write_psid("x.sid");
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = app::testing::start_velko(dir_.path(), {"x.sid"}, [&] {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    for (const int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
  });
  ASSERT_GT(child, 0);
  ::close(in[0]);
  ::close(out[1]);
  EXPECT_EQ(::write(in[1], "\xff\xfe" "3\n", 4), 4);
  ::close(in[1]);
  const std::string output = app::testing::read_until(out[0]);
  ::close(out[0]);
  expect_exit_code_zero(app::testing::wait_for(child));
  EXPECT_NE(output.find(" Hey, c'mon, \"??3\" is a wrong tune number!\n"), std::string::npos) << output;
  EXPECT_EQ(bytes_of("x.sid"), original_);
}

TEST_F(VelkoKeys, EscAndTheNextKeyInOneWriteClearTheLineAndTypeThatKey) {
  write_psid("tune.sid");
  VelkoOnTerminal velko(dir_.path(), {"tune.sid"});
  ASSERT_TRUE(velko.started());
  ASSERT_TRUE(velko.shows("(type nothing to cancel): ")) << velko.shown_since_mark();
  velko.mark();
  velko.type("12");
  ASSERT_TRUE(velko.shows("12")) << velko.shown_since_mark();
  velko.type("\x1b" "3\r");
  EXPECT_TRUE(velko.shows(" Default tune was changed to #3!")) << velko.shown_since_mark();
  expect_exit_code_zero(velko.ended());
  EXPECT_EQ(bytes_of("tune.sid").at(17), 3);
}

}  // namespace
}  // namespace keys_run_test
