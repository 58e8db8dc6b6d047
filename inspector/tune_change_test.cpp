// The tune change: the conversion of the typed text, which numbers are taken, the one byte
// written and every message, end to end on a machine with an in-memory screen.
#include "inspector/tune_change.h"

#include <gtest/gtest.h>

#include <climits>

#include "inspector/velko_run_fixture.h"

namespace inspector {
namespace {

struct Conversion {
  const char* text;
  int32_t value;
};

TEST(TextToNumber, ConvertsEveryFormOrGivesZero) {
  const Conversion cases[] = {
      {"3", 3}, {" 3", 3}, {"   +3", 3}, {"003", 3}, {"$a", 10}, {"$0A", 10}, {"-3", -3},
      {"65539", 65539}, {"0000000000000000000042", 42},
      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"+$7fffffff", INT32_MAX},
      {"$FFFFFFFF", -1}, {"-$FFFFFFFF", 1}, {"-$80000000", INT32_MIN}, {"$0000000001", 1},
      // failures
      {"", 0}, {"   ", 0}, {"3 ", 0}, {"3a", 0}, {"+ 3", 0}, {"$", 0}, {"+", 0}, {"-", 0},
      {"+$", 0}, {"--3", 0}, {"$-1", 0}, {"$g", 0}, {"3\t", 0}, {"\t3", 0},
      {"2147483648", 0}, {"-2147483649", 0}, {"$100000000", 0}, {"99999999999", 0},
  };
  for (const Conversion& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}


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
    const std::string prompt = " Number of new default tune to set (type nothing to cancel): ";
    EXPECT_EQ(screen().row_text(19).substr(0, prompt.size() + typed.size()), prompt + typed);
    expect_colour(19, 0, static_cast<int>(prompt.size()), 14);
    expect_colour(19, static_cast<int>(prompt.size()), static_cast<int>(prompt.size() + typed.size()), 12);
    if (answer.written != 0) {
      const std::string message = " Default tune was changed to #" + typed + success_end;
      EXPECT_EQ(row(20), message);
      const int smiley = static_cast<int>(message.size()) - 2;
      expect_colour(20, 0, smiley, 9);
      expect_colour(20, smiley, smiley + 2, 12);
    } else {
      const std::string message = " Hey, c'mon, \"" + typed + "\" is a wrong tune number!";
      EXPECT_EQ(row(20), message);
      expect_colour(20, 0, static_cast<int>(message.size()), 12);
    }
    EXPECT_EQ(row(21), "");
    EXPECT_EQ(read_file("tune.sid")[17], answer.written != 0 ? answer.written : 1);
  }
}

TEST_F(TuneChangeRun, NoTunesMeansEveryNumberIsRejected) {
  write_file("none.sid", patched(psid_image(), 15, {0x00}));
  run({"none.sid", "1"});
  EXPECT_EQ(row(18), " Hey, c'mon, \"1\" is a wrong tune number!");
}

// The second argument skips the prompt; only offset 17 changes, and a second run shows it.
TEST_F(TuneChangeRun, ArgumentChangesOnlyTheDefaultTune) {
  const Bytes original = patched(psid_image(), 16, {0x7F, 0x01, 0xAA});
  write_file("tune.sid", original);
  run({"tune.sid", "4"});
  EXPECT_EQ(row(17), " Current default tune: 1");
  EXPECT_EQ(row(18), std::string(" Default tune was changed to #4") + success_end);
  Bytes expected = original;
  expected[17] = 4;
  EXPECT_EQ(read_file("tune.sid"), expected);

  run({"tune.sid"}, "\r");
  EXPECT_EQ(report_value(" Current default tune: "), "4");
}

TEST_F(TuneChangeRun, EmptyAnswerLeavesTheFileAlone) {
  write_file("tune.sid", psid_image());
  run({"tune.sid"}, "\r");
  EXPECT_EQ(row(18), "");
  EXPECT_EQ(row(20), " No changes? Well, so be it. Bye!");
  expect_colour(20, 0, 33, 9);
  EXPECT_EQ(read_file("tune.sid"), psid_image());
}

// A write or close that fails is reported as a failure, never as a change.
TEST_F(TuneChangeRun, FailedWriteOrCloseIsReported) {
  struct Failure {
    const char* what;
    platform::Fault fault;
    bool unchanged;  // the file is as it was
  };
  const auto fault = [](uint16_t ax, platform::FaultKind kind, uint16_t code) {
    platform::Fault f;
    f.ax = ax;
    f.kind = kind;
    f.code = code;
    f.count = 0;
    return f;
  };
  const Failure failures[] = {
      {"write fails", fault(0x4000, platform::FaultKind::fail, 5), true},
      {"write moves nothing", fault(0x4000, platform::FaultKind::short_count, 0), true},
      {"close fails", fault(0x3E00, platform::FaultKind::fail, 6), false},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    write_file("tune.sid", psid_image());
    run({"tune.sid", "2"}, "", {failure.fault});
    EXPECT_EQ(row(18), " Oops, the new default tune could not be written to file \"tune.sid\"!");
    expect_colour(18, 0, 68, 12);
    EXPECT_EQ(row(19), "");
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
  EXPECT_EQ(row(18), " Oops, the new default tune could not be written to file \"short.sid\"!");
  EXPECT_EQ(read_file("short.sid"), Bytes(header.begin(), header.begin() + 17));

  write_file("short.sid", Bytes(header.begin(), header.begin() + 18));
  run({"short.sid", "3"});
  EXPECT_EQ(row(18), std::string(" Default tune was changed to #3") + success_end);
  Bytes expected(header.begin(), header.begin() + 18);
  expected[17] = 3;
  EXPECT_EQ(read_file("short.sid"), expected);
}

}  // namespace
}  // namespace inspector
