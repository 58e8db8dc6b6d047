// The include check that CI runs, on scratch trees of one source file: it lets a file
// include what its folder may use by layers.txt, and names every other include, every
// project header in angle brackets, every way through "." or "..", and every include named
// by a macro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/run_command.h"
#include "testing/temporary_directory.h"

namespace check_includes_test {
namespace {

namespace fs = std::filesystem;

struct IncludeCase {
  const char* file;
  const char* included;  // what follows #include, quotes or angle brackets with it
  bool allowed;
};

void expect_check(const IncludeCase& c) {
  SCOPED_TRACE(std::string(c.file) + " includes " + c.included);
  const app::testing::TemporaryDirectory scratch;
  const fs::path& tree = scratch.path();
  fs::create_directories((tree / c.file).parent_path());
  std::ofstream(tree / c.file) << "// A file of a layer.\n#include <vector>\n\n#include " << c.included << "\n";
  const app::testing::CommandResult check = app::testing::run_command(
      {"bash", std::string(VELKO_SOURCE_DIR) + "/tools/check_includes.sh", tree.string()});
  EXPECT_EQ(check.status, c.allowed ? 0 : 1) << check.output;
  EXPECT_EQ(check.output.find(c.file) != std::string::npos, !c.allowed) << check.output;
}

TEST(CheckIncludes, AllowsOnlyTheOwnFolderAndTheLayersBelow) {
  const IncludeCase cases[] = {
      {"inspector/psid_report.cpp", R"("runtime/runtime.h")", true},
      {"inspector/psid_report.cpp", R"("inspector/report_lines.h")", true},
      {"inspector/psid_report.cpp", R"("platform/pc/machine.h")", true},  // what the runtime uses
      {"inspector/psid_report_test.cpp", R"("app/program.h")", false},
      {"inspector/main_sequence.cpp", R"("longname/files.h")", false},
      {"longname/files.cpp", R"("inspector/psid_report.h")", false},
      {"runtime/runtime.h", R"("longname/files.h")", false},
      {"platform/pc/machine.h", R"("runtime/records.h")", false},
      {"platform/dos/kernel.cpp", R"("platform/names/cp437.h")", true},
      {"platform/dos/kernel.cpp", R"("platform/host/host_calls.h")", true},
      {"platform/host/posix_calls.cpp", R"("platform/dos/dos_error.h")", false},
      {"platform/names/cp437.cpp", R"("platform/host/host_calls.h")", false},
      {"platform/keys/line_editor.cpp", R"("platform/console/console.h")", false},
      {"platform/keys/line_editor_test.cpp", R"("platform/console/console.h")", true},  // on the assembled PC
      {"platform/host/posix_calls_test.cpp", R"("testing/test_machine.h")", true},
      {"platform/host/posix_calls_test.cpp", R"("runtime/runtime.h")", false},
      {"app/program.cpp", R"("longname/long_name_layer.h")", true},
      {"app/program.cpp", R"("testing/test_machine.h")", false},
      {"fuzz/header_report_fuzz.cpp", R"("app/program.h")", true},
      {"fuzz/header_report_fuzz.cpp", R"("testing/test_machine.h")", true},
      {"doc/manual_page_test.cpp", R"("testing/run_command.h")", true},
      {"doc/manual_page_test.cpp", R"("app/program.h")", false},
      {"tools/picture_run.cpp", R"("fuzz/finding.h")", false},
      {"runtime/runtime.cpp", R"("records.h")", false},                 // names no folder
      {"scratch/notes.cpp", R"("platform/pc/machine.h")", false},       // a folder the table lacks
      {"platform/newroom/x.cpp", R"("platform/host/host_calls.h")", false},  // a room the table lacks
  };
  for (const IncludeCase& c : cases) expect_check(c);
}

TEST(CheckIncludes, NamesAProjectHeaderOnlyInQuotesAndByItsPath) {
  const IncludeCase cases[] = {
      {"runtime/runtime.cpp", "<sys/wait.h>", true},
      {"runtime/runtime.cpp", "<platform/pc/machine.h>", false},
      {"inspector/psid_report.cpp", "<inspector/report_lines.h>", false},
      {"runtime/runtime.cpp", R"("runtime/../inspector/psid_report.h")", false},
      {"runtime/runtime.cpp", R"("runtime/./records.h")", false},
      {"runtime/runtime.cpp", "VELKO_HEADER", false},
  };
  for (const IncludeCase& c : cases) expect_check(c);
}

}  // namespace
}  // namespace check_includes_test
