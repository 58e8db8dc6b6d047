// velko_screenshot: Velko's screen at the end of a run in process, written as an SVG
// picture. The picture of the README is made by the build target velko_picture.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/names/cp437.h"
#include "tools/picture_run.h"
#include "tools/screen_svg.h"

namespace {

constexpr std::string_view usage =
    "usage: velko_screenshot PICTURE.svg [--copy FILE]... [--type LINE]... [--] [ARGUMENT]...\n"
    "Runs Velko in a scratch directory that holds a copy of each FILE (a relative path), types\n"
    "each LINE and Enter, passes the ARGUMENTs as its command line, and writes the screen.\n";

// The command line read into a run: the options up to "--" or the first other word, then
// Velko's arguments. False when the picture's name or an option's value is missing.
bool parse(int argc, char** argv, tools::PictureRun& run) {
  if (argc < 2) return false;
  int i = 2;
  while (i < argc) {
    const std::string_view word = argv[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (word != "--copy" && word != "--type") break;
    if (i + 1 == argc) return false;
    if (word == "--copy") {
      run.files.emplace_back(argv[i + 1]);
    } else {
      run.keys += platform::names::cp437::from_utf8_lossy(argv[i + 1]) + '\r';
    }
    i += 2;
  }
  run.arguments.assign(argv + i, argv + argc);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tools::PictureRun run;
  if (!parse(argc, argv, run)) {
    std::fputs(usage.data(), stderr);
    return 2;
  }
  std::error_code error;
  const auto screen = tools::run_for_picture(run, error);
  if (!screen) {
    std::fprintf(stderr, "velko_screenshot: no scratch directory with copies of the files (%s)\n",
                 error.message().c_str());
    return 1;
  }
  std::ofstream picture(argv[1], std::ios::binary);
  picture << tools::screen_svg(*screen);
  if (!picture.flush()) {
    std::fprintf(stderr, "velko_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
