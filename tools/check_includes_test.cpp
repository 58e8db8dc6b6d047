// The include check that CI runs, on scratch trees of one source file: it lets a file
// include its own folder and the layers below it, and names every other include.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_command.h"

namespace {

namespace fs = std::filesystem;

struct IncludeCase {
  const char* file;
  const char* included;
  bool allowed;
};

TEST(CheckIncludes, AllowsOnlyTheOwnFolderAndTheLayersBelow) {
  const IncludeCase cases[] = {
      {"inspector/psid_report.cpp", "runtime/runtime.h", true},
      {"inspector/psid_report.cpp", "inspector/report_lines.h", true},
      {"inspector/psid_report_test.cpp", "app/program.h", false},
      {"inspector/main_sequence.cpp", "longname/files.h", false},
      {"longname/files.cpp", "inspector/psid_report.h", false},
      {"runtime/runtime.h", "longname/files.h", false},
      {"platform/pc/machine.h", "runtime/records.h", false},
      {"platform/dos/kernel.cpp", "platform/names/cp437.h", true},
      {"platform/dos/kernel.cpp", "platform/host/host_calls.h", true},
      {"platform/host/posix_calls.cpp", "platform/dos/dos_error.h", false},
      {"platform/names/cp437.cpp", "platform/host/host_calls.h", false},
      {"app/program.cpp", "longname/long_name_layer.h", true},
      {"fuzz/header_report_fuzz.cpp", "app/program.h", true},
      {"doc/manual_page_test.cpp", "app/run_command.h", true},
      {"tools/picture_run.cpp", "fuzz/finding.h", false},
      {"runtime/runtime.cpp", "records.h", false},       // names no folder
      {"scratch/notes.cpp", "platform/pc/machine.h", false},  // a folder the table lacks
  };
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " includes " + c.included);
    std::string pattern = (fs::temp_directory_path() / "velko-includes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path tree = pattern;
    fs::create_directories((tree / c.file).parent_path());
    std::ofstream(tree / c.file) << "// A file of a layer.\n#include <vector>\n\n#include \"" << c.included
                                 << "\"\n";
    const app::testing::CommandResult check = app::testing::run_command(
        {"bash", std::string(VELKO_SOURCE_DIR) + "/tools/check_includes.sh", tree.string()});
    EXPECT_EQ(check.status, c.allowed ? 0 : 1) << check.output;
    EXPECT_EQ(check.output.find(c.file) != std::string::npos, !c.allowed) << check.output;
    fs::remove_all(tree);
  }
}

}  // namespace
