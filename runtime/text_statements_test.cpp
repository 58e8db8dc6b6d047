// The text statements against a driver of the test's own, which shows what reaches each
// of the four slots.
#include <deque>
#include <string>
#include <vector>

#include "platform/dos/dos_error.h"
#include "testing/runtime_fixture.h"

namespace runtime {
namespace text_statements_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

// A text driver kept in memory. Its slots capture the driver's address, so it must stay in place
// for as long as a record bound to it is used.
struct FakeDriver {
  std::vector<std::string> written;  // each call of the output slot, the bytes it got
  std::deque<std::string> input;     // each fill of the buffer
  int opens = 0, flushes = 0, closes = 0;
  uint16_t open_code = 0;

  // Sets only the open and close slots. The slot that moves the buffer is chosen at open time,
  // from the mode, and the flush slot is left as it is.
  void bind(TextRecord& file) {
    file.open_func = [this](TextRecord& f) {
      ++opens;
      // An append arrives as mode_inout, but the write statements accept only mode_output, so the
      // open slot has to settle the mode.
      if (f.mode == mode_inout) f.mode = mode_output;
      f.in_out_func = f.mode == mode_input ? TextDriver([this](TextRecord& r) { return fill(r); })
                                           : TextDriver([this](TextRecord& r) { return take(r); });
      return open_code;
    };
    file.close_func = [this](TextRecord&) {
      ++closes;
      return uint16_t{0};
    };
  }
  // Resetting buffer_pos is part of the slot's contract: the statements store a character before
  // they test for a full buffer, so a position left at 128 would put the next one past the end.
  uint16_t take(TextRecord& f) {
    written.emplace_back(reinterpret_cast<const char*>(f.buffer_ptr), f.buffer_pos);
    f.buffer_pos = 0;
    return 0;
  }
  // With no input left, position and end are both 0, which the reading statements take as the end
  // of the file. A piece must fit the buffer, since its length is not checked here.
  uint16_t fill(TextRecord& f) {
    f.buffer_pos = 0;
    f.buffer_end = 0;
    if (input.empty()) return 0;
    std::copy(input.front().begin(), input.front().end(), f.buffer_ptr);
    f.buffer_end = static_cast<uint16_t>(input.front().size());
    input.pop_front();
    return 0;
  }
  std::vector<size_t> written_sizes() const {
    std::vector<size_t> sizes;
    for (const auto& w : written) sizes.push_back(w.size());
    return sizes;
  }
};

class TextStatements : public RuntimeFixture {
 protected:
  TextStatements() { driver.bind(file); }
  FakeDriver driver;
  TextRecord file;
};

TEST_F(TextStatements, AWriteFillsTheBufferAndCloseWritesTheRest) {
  rt.RewriteText(file);
  rt.WriteText(file, std::string(300, 'x'));
  // The buffer holds 128 bytes: 300 characters fill it twice, and the last 44 wait for the close.
  EXPECT_EQ(driver.written_sizes(), (std::vector<size_t>{128, 128}));
  rt.CloseText(file);
  EXPECT_EQ(driver.written_sizes(), (std::vector<size_t>{128, 128, 44}));
  EXPECT_EQ(driver.closes, 1);
  EXPECT_EQ(file.mode, mode_closed);
  EXPECT_EQ(rt.io_result(), 0);
}

TEST_F(TextStatements, WriteLineEndsWithCarriageReturnAndLineFeed) {
  rt.RewriteText(file);
  rt.WriteLineText(file, "ab");
  rt.WriteLineText(file);
  rt.FlushText(file);
  EXPECT_EQ(driver.written, (std::vector<std::string>{"ab\r\n\r\n"}));
}

TEST_F(TextStatements, TheFlushSlotEndsEveryStatementWhileNoErrorIsPending) {
  int flushes = 0;
  rt.RewriteText(file);
  file.flush_func = [&](TextRecord& f) {
    ++flushes;
    return driver.take(f);
  };
  rt.WriteText(file, "a");
  rt.WriteLineText(file, "b");
  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(driver.written, (std::vector<std::string>{"a", "b\r\n"}));
  // The statement still puts its character into the buffer; only the flush at its end is skipped
  // while a code is pending.
  rt.set_io_result(5);
  rt.WriteText(file, "c");
  EXPECT_EQ(flushes, 2);
}

TEST_F(TextStatements, OpenCallsTheOpenSlotWithTheModeAndAnEmptyBuffer) {
  for (const auto open : {&Runtime::ResetText, &Runtime::RewriteText, &Runtime::AppendText}) {
    uint16_t seen_mode = 0;
    // Stale positions, so that the zeros seen in the slot can come only from the open statement.
    file.buffer_pos = file.buffer_end = 5;
    file.open_func = [&](TextRecord& f) {
      seen_mode = f.mode;
      EXPECT_EQ(f.buffer_pos, 0);
      EXPECT_EQ(f.buffer_end, 0);
      return uint16_t{0};
    };
    (rt.*open)(file);
    EXPECT_EQ(rt.io_result(), 0);
    EXPECT_EQ(seen_mode, open == &Runtime::ResetText    ? mode_input
                         : open == &Runtime::RewriteText ? mode_output
                                                         : mode_inout);
    // Set by hand so that the next open does not close the record first; after the append it would
    // still be mode_inout, which an open refuses.
    file.mode = mode_closed;
  }
}

TEST_F(TextStatements, OpeningAnOpenRecordClosesItFirst) {
  rt.RewriteText(file);
  rt.WriteText(file, "abc");
  rt.ResetText(file);
  EXPECT_EQ(driver.written, (std::vector<std::string>{"abc"}));
  EXPECT_EQ(driver.closes, 1);
  EXPECT_EQ(driver.opens, 2);
  EXPECT_EQ(file.mode, mode_input);
}

TEST_F(TextStatements, OpenRefusesOtherModesAndReportsTheOpenSlotsCode) {
  file.mode = mode_inout;
  rt.ResetText(file);
  EXPECT_EQ(rt.io_result(), error_wrong_mode);
  EXPECT_EQ(driver.opens, 0);
  EXPECT_EQ(file.mode, mode_inout);

  file.mode = mode_closed;
  // The mode becomes mode_output before the slot is called, so a failure has to put it back to
  // closed.
  driver.open_code = code_of(DosError::path_not_found);
  rt.RewriteText(file);
  EXPECT_EQ(rt.io_result(), code_of(DosError::path_not_found));
  EXPECT_EQ(file.mode, mode_closed);

  TextRecord unbound;  // no open function: never bound
  rt.ResetText(unbound);
  EXPECT_EQ(rt.io_result(), error_wrong_mode);
}

TEST_F(TextStatements, StatementsOnARecordNotOpenForThemGive103) {
  rt.WriteText(file, "a");
  EXPECT_EQ(rt.io_result(), error_not_open);
  rt.CloseText(file);
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(driver.closes, 0);
  rt.RewriteText(file);
  EXPECT_EQ(rt.ReadLineText(file).str(), "");
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_TRUE(rt.EofText(file));
  EXPECT_EQ(rt.io_result(), error_not_open);
  rt.ResetText(file);  // writes out the empty buffer of the output record
  rt.WriteText(file, "a");
  EXPECT_EQ(rt.io_result(), error_not_open);
  EXPECT_EQ(driver.written, (std::vector<std::string>{""}));
}

TEST_F(TextStatements, ReadLineGoesOnAcrossBufferRefills) {
  // The pieces split a CR LF pair twice: after "c\r" the reader must refill to find and skip the
  // LF, or an extra empty line would follow "abc". The lone CR after "g" ends a line without
  // taking the "h".
  driver.input = {"ab", "c\r", "\nde", "f\ng\rh", "\n\r", "\n"};
  rt.ResetText(file);
  std::vector<std::string> lines;
  while (!rt.EofText(file)) lines.push_back(rt.ReadLineText(file).str());
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "def", "g", "h", ""}));
  EXPECT_EQ(rt.io_result(), 0);
}

TEST_F(TextStatements, ALongLineKeeps255CharactersAndTheNextLineIsWhole) {
  const std::string text = std::string(300, 'a') + "\r\nnext";
  // The 306 characters arrive as 128, 128 and 50. The first line drops its last 45 letters but
  // still reads through its CR LF.
  for (size_t i = 0; i < text.size(); i += 128) driver.input.push_back(text.substr(i, 128));
  rt.ResetText(file);
  EXPECT_EQ(rt.ReadLineText(file).str(), std::string(255, 'a'));
  EXPECT_EQ(rt.ReadLineText(file).str(), "next");
  EXPECT_TRUE(rt.EofText(file));
}

TEST_F(TextStatements, CtrlZEndsTheText) {
  // The literal is split because "c" and "d" would otherwise be read as more hex digits of the
  // escape. Ctrl-Z is never taken from the buffer, so each later look stops there again.
  driver.input = {"ab\x1A" "cd"};
  rt.ResetText(file);
  EXPECT_EQ(rt.ReadLineText(file).str(), "ab");
  EXPECT_TRUE(rt.EofText(file));
}

TEST_F(TextStatements, AFailingOutputSlotEndsTheStatementWithItsCode) {
  rt.RewriteText(file);
  int calls = 0;
  // The slot fails when the 128th character fills the buffer, and the other 172 are never put into
  // it.
  file.in_out_func = [&](TextRecord& f) {
    ++calls;
    f.buffer_pos = 0;
    return uint16_t{29};
  };
  rt.WriteText(file, std::string(300, 'x'));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rt.io_result(), code_of(DosError::write_fault));
}

}  // namespace
}  // namespace text_statements_test
}  // namespace runtime
