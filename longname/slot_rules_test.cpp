// The rule of each slot's long-name version, one row per operation: what the error variables
// and the slot hold after its service answers with success, with 7100h and with another code.
// 80 (the file exists) is the other code, so that the opens, which report it as 5, show.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos/dos_error.h"
#include "testing/layer_fixture.h"

namespace longname {
namespace slot_rules_test {
namespace {

using platform::dos::code_of;
using platform::dos::DosError;

namespace slot = runtime::slot;
using platform::InterruptFaultKind;
using runtime::FileRecord;
using runtime::LString;
using runtime::TextRecord;

// A value that no operation leaves behind: an error variable that still holds it was not
// touched.
constexpr uint16_t untouched = 99;
constexpr uint16_t file_exists = code_of(DosError::file_exists);
constexpr uint16_t access_denied = code_of(DosError::access_denied);

enum class Reports { in_io_result, in_dos_error, nowhere };

struct Row {
  const char* operation;
  uint8_t slot;
  uint16_t function;  // the long-filename function whose answer the row sets
  Reports reports;
  uint16_t failure;   // what the error variable holds after the answer 80
  // Runs the operation; `mark` sets both error variables to `untouched` just before it.
  std::function<void(LayerOnMachine& t, const std::function<void()>& mark)> run;
};

enum class Answer { success, unsupported, another_code };

FileRecord open_tune(LayerOnMachine& t) {
  FileRecord file = t.record("TUNE.SID");
  t.runtime.ResetFile(file, 1);
  EXPECT_EQ(t.runtime.io_result(), 0);
  return file;
}

// Asks two services, so two rows share it.
void get_file_time(LayerOnMachine& t, const std::function<void()>& mark) {
  FileRecord file = open_tune(t);
  uint32_t time = 0;
  mark();
  t.runtime.GetFileTime(file, time);
}

const Row rows[] = {
    {"MakeDir", slot::make_dir, 0x7139, Reports::in_io_result, file_exists,
     [](LayerOnMachine& t, auto& mark) { mark(); t.runtime.MakeDir(LString("NEWDIR")); }},
    {"RemoveDir", slot::remove_dir, 0x713A, Reports::in_io_result, file_exists,
     [](LayerOnMachine& t, auto& mark) { mark(); t.runtime.RemoveDir(LString("OLDDIR")); }},
    {"ChangeDir", slot::change_dir, 0x713B, Reports::in_io_result, file_exists,
     [](LayerOnMachine& t, auto& mark) { mark(); t.runtime.ChangeDir(LString("SUBDIR")); }},
    {"GetDir", slot::get_dir, 0x7147, Reports::in_io_result, file_exists,
     [](LayerOnMachine& t, auto& mark) {
       LString text;
       mark();
       t.runtime.GetDir(0, text);
     }},
    {"ResetFile", slot::reset_file, 0x716C, Reports::in_io_result, access_denied,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = t.record("TUNE.SID");
       mark();
       t.runtime.ResetFile(file, 1);
     }},
    {"RewriteFile", slot::rewrite_file, 0x716C, Reports::in_io_result, access_denied,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = t.record("NEW.DAT");
       mark();
       t.runtime.RewriteFile(file, 1);
     }},
    {"EraseFile", slot::erase_file, 0x7141, Reports::in_io_result, file_exists,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = t.record("TUNE.SID");
       mark();
       t.runtime.EraseFile(file);
     }},
    {"RenameFile", slot::rename_file, 0x7156, Reports::in_io_result, file_exists,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = t.record("TUNE.SID");
       mark();
       t.runtime.RenameFile(file, LString("SONG.SID"));
     }},
    // The slot's service is the create-or-open of the text open.
    {"AssignTextFile", slot::assign_text_file, 0x716C, Reports::in_io_result, access_denied,
     [](LayerOnMachine& t, auto& mark) {
       TextRecord file;
       t.runtime.AssignTextFile(file, LString("NOTES.TXT"));
       mark();
       t.runtime.RewriteText(file);
     }},
    {"GetFileAttr", slot::get_file_attr, 0x7143, Reports::in_dos_error, file_exists,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = t.record("TUNE.SID");
       uint16_t attributes = 0;
       mark();
       t.runtime.GetFileAttr(file, attributes);
     }},
    {"SetFileAttr", slot::set_file_attr, 0x7143, Reports::in_dos_error, file_exists,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = t.record("TUNE.SID");
       mark();
       t.runtime.SetFileAttr(file, 0x20);
     }},
    {"GetFileTime, its information call", slot::get_file_time, 0x71A6, Reports::in_dos_error, file_exists,
     get_file_time},
    {"GetFileTime, its time conversion", slot::get_file_time, 0x71A7, Reports::in_dos_error, file_exists,
     get_file_time},
    // The short-name version sets the time by handle.
    {"SetFileTime", slot::set_file_time, 0x7143, Reports::in_dos_error, file_exists,
     [](LayerOnMachine& t, auto& mark) {
       FileRecord file = open_tune(t);
       mark();
       t.runtime.SetFileTime(file, 0x5A211800);
     }},
    // A failed query is a candidate that names no file.
    {"SearchPath", slot::search_path, 0x7143, Reports::nowhere, 0,
     [](LayerOnMachine& t, auto& mark) {
       mark();
       t.runtime.SearchPath(LString("TUNE.SID"), LString(""));
     }},
};

// The short-name versions succeed on these names, so after 7100h the variables hold what a
// success leaves.
TEST(SlotRules, EachLongVersionReportsInItsVariableAndSwitchesItsSlotBackOnlyOn7100h) {
  for (const Row& row : rows) {
    for (const Answer answer : {Answer::success, Answer::unsupported, Answer::another_code}) {
      const char* answered = answer == Answer::success       ? "success"
                             : answer == Answer::unsupported ? "7100h"
                                                             : "80";
      SCOPED_TRACE(std::string(row.operation) + ", the service answers " + answered);
      LayerOnMachine t;
      t.test.write_file("TUNE.SID", "PSID");
      t.test.make_directory("OLDDIR");
      t.test.make_directory("SUBDIR");
      if (answer == Answer::unsupported) t.fault(row.function, InterruptFaultKind::unsupported);
      if (answer == Answer::another_code) t.fault(row.function, InterruptFaultKind::fail, file_exists);
      row.run(t, [&t] {
        t.runtime.set_io_result(untouched);
        t.runtime.dos_error = untouched;
      });

      const uint16_t code = answer == Answer::another_code ? row.failure : 0;
      EXPECT_EQ(t.runtime.pending_io_result(), row.reports == Reports::in_io_result ? code : untouched);
      EXPECT_EQ(t.runtime.dos_error, row.reports == Reports::in_dos_error ? code : untouched);
      EXPECT_EQ(t.layer.redirect.runs_long_version(row.slot), answer != Answer::unsupported);
    }
  }
}

}  // namespace
}  // namespace slot_rules_test
}  // namespace longname
