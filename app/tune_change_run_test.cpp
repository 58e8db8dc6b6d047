// The tune change end to end, Velko run in process: which typed numbers are taken, the one
// byte written and every message.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos_error.h"
#include "testing/velko_run_fixture.h"

namespace app {
namespace tune_change_run_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

using TuneChangeRun = VelkoRun;

constexpr const char* success_end = "! I'm sure it will sound better! :)";

struct Answer {
  const char* typed;
  int written;  // the byte at offset 17 afterwards; 0: the answer is rejected
};

// Five tunes, the answer typed at the prompt and echoed unchanged in the message.
TEST_F(TuneChangeRun, TypedAnswerIsTakenOnlyBetweenOneAndTheNumberOfTunes) {
  const Answer answers[] = {
      {"5", 5}, {" 3", 3}, {"+3", 3}, {"$03", 3}, {"003", 3}, {"$a", 0}, {"6", 0},
      {"65539", 0}, {"0", 0}, {"-3", 0}, {"3 ", 0}, {"3a", 0}, {"+ 3", 0}, {"$", 0}, {"+", 0},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.typed);
    write_file("tune.sid", psid_image());
    run({"tune.sid"}, std::string(answer.typed) + "\r");
    const std::string typed = answer.typed;
    const int prompt = row_of(tune_prompt);
    const int width = static_cast<int>(tune_prompt.size());
    EXPECT_EQ(screen().row_text(prompt).substr(0, tune_prompt.size() + typed.size()), std::string(tune_prompt) + typed);
    expect_colour(prompt, 0, width, 14);
    expect_colour(prompt, width, width + static_cast<int>(typed.size()), 12);
    // The message answers on the next line, and nothing follows it.
    const int answered = prompt + 1;
    if (answer.written != 0) {
      const std::string message = " Default tune was changed to #" + typed + success_end;
      EXPECT_EQ(row(answered), message);
      const int smiley = static_cast<int>(message.size()) - 2;
      expect_colour(answered, 0, smiley, 9);
      expect_colour(answered, smiley, smiley + 2, 12);
    } else {
      const std::string message = " Hey, c'mon, \"" + typed + "\" is a wrong tune number!";
      EXPECT_EQ(row(answered), message);
      expect_colour(answered, 0, static_cast<int>(message.size()), 12);
    }
    EXPECT_EQ(row(answered + 1), "");
    EXPECT_EQ(read_file("tune.sid")[17], answer.written != 0 ? answer.written : 1);
  }
}

TEST_F(TuneChangeRun, NoTunesMeansEveryNumberIsRejected) {
  write_file("none.sid", patched(psid_image(), 15, {0x00}));
  run({"none.sid", "1"});
  EXPECT_EQ(row(row_of(" Hey, c'mon")), " Hey, c'mon, \"1\" is a wrong tune number!");
}

// The bounds of the range on each side, up to the largest count the tune byte holds; the
// count is the low byte of its word, so 256 tunes are none.
TEST_F(TuneChangeRun, TheFirstAndLastTunesAreTakenAndTheNumbersBesideThemRefused) {
  const struct {
    uint8_t high, low;  // the tune count's bytes at 14 and 15
    const char* given;
    int written;  // 0: refused
  } rows[] = {
      {0, 5, "1", 1}, {0, 1, "1", 1}, {0, 1, "2", 0}, {0, 255, "255", 255},
      {0, 255, "256", 0}, {0, 254, "255", 0}, {1, 0, "1", 0}, {1, 0, "256", 0},
  };
  for (const auto& bound : rows) {
    SCOPED_TRACE(::testing::Message() << int{bound.high} << "/" << int{bound.low} << " tunes, " << bound.given);
    write_file("tune.sid", patched(psid_image(), 14, {bound.high, bound.low}));
    run({"tune.sid", bound.given});
    const std::string message = bound.written != 0 ? " Default tune was changed to #" + std::string(bound.given) + success_end
                                                 : " Hey, c'mon, \"" + std::string(bound.given) + "\" is a wrong tune number!";
    EXPECT_EQ(row(report_end() + 1), message);
    EXPECT_EQ(read_file("tune.sid")[17], bound.written != 0 ? bound.written : 1);
  }
}

// The second argument skips the prompt; only offset 17 changes, and a second run shows it.
TEST_F(TuneChangeRun, ArgumentChangesOnlyTheDefaultTune) {
  const Bytes original = patched(psid_image(), 16, {0x7F, 0x01, 0xAA});
  write_file("tune.sid", original);
  run({"tune.sid", "4"});
  EXPECT_EQ(report_value(" Current default tune: "), "1");
  EXPECT_EQ(row(report_end() + 1), std::string(" Default tune was changed to #4") + success_end);
  Bytes expected = original;
  expected[17] = 4;
  EXPECT_EQ(read_file("tune.sid"), expected);

  run({"tune.sid"}, "\r");
  EXPECT_EQ(report_value(" Current default tune: "), "4");
}

TEST_F(TuneChangeRun, EmptyAnswerLeavesTheFileAlone) {
  write_file("tune.sid", psid_image());
  run({"tune.sid"}, "\r");
  const int prompt = row_of(tune_prompt);
  EXPECT_EQ(row(prompt - 1), "");
  EXPECT_EQ(row(prompt + 1), " No changes? Well, so be it. Bye!");
  expect_colour(prompt + 1, 0, 33, 9);
  EXPECT_EQ(read_file("tune.sid"), psid_image());
}

// A write or close that fails is reported as a failure, never as a change.
TEST_F(TuneChangeRun, FailedWriteOrCloseIsReported) {
  struct Failure {
    const char* what;
    platform::InterruptFault fault;
    bool unchanged;  // the file is as it was
  };
  const auto fault = [](uint16_t ax, platform::InterruptFaultKind kind, uint16_t code) {
    platform::InterruptFault f;
    f.ax = ax;
    f.kind = kind;
    f.code = code;
    f.count = 0;
    return f;
  };
  const Failure failures[] = {
      {"write fails", fault(0x4000, platform::InterruptFaultKind::fail, code_of(DosError::access_denied)), true},
      {"write moves nothing", fault(0x4000, platform::InterruptFaultKind::short_count, 0), true},
      {"close fails", fault(0x3E00, platform::InterruptFaultKind::fail, code_of(DosError::invalid_handle)), false},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    write_file("tune.sid", psid_image());
    run({"tune.sid", "2"}, "", {failure.fault});
    const int message = row_of(" Oops, the new default tune");
    EXPECT_EQ(row(message), " Oops, the new default tune could not be written to file \"tune.sid\"!");
    expect_colour(message, 0, 68, 12);
    EXPECT_EQ(row(message + 1), "");
    if (failure.unchanged) {
      EXPECT_EQ(read_file("tune.sid"), psid_image());
    }
  }
}

// A file too short to hold offset 17 is never extended to it; one that holds it is changed.
TEST_F(TuneChangeRun, ShortFileIsChangedOnlyWhenItHoldsTheDefaultTune) {
  const Bytes header = psid_image();
  write_file("short.sid", Bytes(header.begin(), header.begin() + 17));
  run({"short.sid", "3"});
  EXPECT_EQ(row(row_of(" Oops, the new default tune")),
            " Oops, the new default tune could not be written to file \"short.sid\"!");
  EXPECT_EQ(read_file("short.sid"), Bytes(header.begin(), header.begin() + 17));

  write_file("short.sid", Bytes(header.begin(), header.begin() + 18));
  run({"short.sid", "3"});
  EXPECT_EQ(row(row_of(" Default tune was changed")), std::string(" Default tune was changed to #3") + success_end);
  Bytes expected(header.begin(), header.begin() + 18);
  expected[17] = 3;
  EXPECT_EQ(read_file("short.sid"), expected);
}

}  // namespace
}  // namespace tune_change_run_test
}  // namespace app
