// Every way a name reaches the built binary (as the argument, piped in, typed on a terminal),
// in every form a user gives it: Velko either changes exactly the file named, in byte 17
// alone, or shows the disk-error message naming what it was given, and no other file of the
// directory changes in any byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/file_contents.h"
#include "testing/psid_image.h"
#include "testing/temporary_directory.h"

namespace name_routes_test {
namespace {

namespace fs = std::filesystem;
using app::testing::read_until;
using inspector::Bytes;

enum class Route { argument, piped, typed };

const char* route_name(Route route) {
  switch (route) {
    case Route::argument: return "argument";
    case Route::piped: return "piped";
    case Route::typed: return "typed";
  }
  return "";
}

// The first 79 characters of a name of 80: a file of its own, which the longer name must
// never reach.
const std::string cut_name = std::string(75, 'c') + ".sid";

// The files of the directory: each is a PSID file with default tune 1.
// A file named 3 shows that the tune given after an empty name is never taken for the name.
const std::vector<std::string> files = {"Tune.sid", "Long tune name.sid", cut_name, "?.sid", "3", "sentinel.sid"};

struct NameRow {
  const char* what;
  std::string name;                    // "@" at the start stands for the directory's path
  std::optional<std::string> reaches;  // the file changed; nullopt: the disk error
  std::optional<std::string> shown = std::nullopt;  // the name the message gives, when not the one given
  std::vector<Route> routes = {Route::argument, Route::piped, Route::typed};
};

const std::vector<NameRow> rows = {
    {"relative, exact", "Tune.sid", "Tune.sid"},
    {"absolute, exact", "@/Tune.sid", "Tune.sid"},
    {"another letter case", "TUNE.SID", "Tune.sid"},
    {"an alias", "LONGTU~1.SID", "Long tune name.sid"},
    {"a long name with blanks", "Long tune name.sid", "Long tune name.sid"},
    {"cut at 79", cut_name + "x", std::nullopt},
    {"holding a wildcard that would match", "T?ne.sid", std::nullopt},
    {"a star", "*.sid", std::nullopt},
    {"a question mark typed", "?.sid", std::nullopt, std::nullopt, {Route::piped, Route::typed}},
    // As an argument it names the host file of that name, which it then reaches by its alias.
    {"a question mark as the argument", "?.sid", "?.sid", std::nullopt, {Route::argument}},
    {"outside the code page", "\xC3\xB8.sid", std::nullopt, "?.sid"},
    {"not UTF-8", "\xFF.sid", std::nullopt, "?.sid", {Route::piped, Route::typed}},
};

class NameRoutes : public ::testing::Test {
 protected:

  void lay_files() const {
    const Bytes image = inspector::psid_image();
    for (const std::string& name : files) {
      app::testing::write_file(dir_.path() / name, image);
    }
  }
  Bytes bytes_of(const std::string& name) const {
    return app::testing::file_bytes(dir_.path() / name);
  }
  std::string expanded(const std::string& name) const {
    return name.starts_with("@") ? dir_.path().string() + name.substr(1) : name;
  }

  // The run's output with the terminal's escape sequences and every line end taken out, so
  // that a message wrapped at the screen's edge reads whole. The tune is typed only where
  // the run asks for it.
  std::string run(Route route, const std::string& name, bool tune_asked) const {
    // The run's input and output: a pseudo-terminal's two sides, or two pipes.
    int keys = -1, screen = -1, child_in = -1, child_out = -1;
    if (route == Route::typed) {
      if (::openpty(&keys, &child_in, nullptr, nullptr, nullptr) != 0) return "no terminal";
      screen = keys;
      child_out = child_in;
    } else {
      int in[2], out[2];
      if (::pipe(in) != 0 || ::pipe(out) != 0) return "no pipe";
      child_in = in[0], keys = in[1], screen = out[0], child_out = out[1];
    }
    const std::vector<std::string> arguments =
        route == Route::argument ? std::vector<std::string>{name, "3"} : std::vector<std::string>{};
    const pid_t child = app::testing::start_velko(dir_.path(), arguments, [&] {
      if (route == Route::typed) {
        ::setsid();
        ::ioctl(child_in, TIOCSCTTY, 0);
      }
      ::dup2(child_in, 0);
      ::dup2(child_out, 1);
      ::dup2(child_out, 2);
      // The test's ends of the pipes would keep the input from ending.
      for (const int fd : {keys, screen, child_in, child_out}) ::close(fd);
    }, app::testing::colour_terminal());
    ::close(child_in);
    if (child_out != child_in) ::close(child_out);
    std::string output;
    if (route == Route::typed) {
      // Each answer is typed once its prompt is there, as a person would.
      output = read_until(screen, "view/change: ");
      type(keys, name + "\r");
      if (tune_asked) {
        output += read_until(screen, "cancel): ");
        type(keys, "3\r");
      }
    } else {
      if (route == Route::piped) type(keys, name + "\n3\n");
      ::close(keys);
    }
    output += read_until(screen);
    ::close(screen);
    app::testing::wait_for(child);
    return std::regex_replace(std::regex_replace(output, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), ""),
                              std::regex("[\r\n]"), "");
  }

  static void type(int fd, const std::string& text) {
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  const app::testing::TemporaryDirectory dir_;
};

TEST_F(NameRoutes, VelkoReachesTheNamedFileOrNone) {
  for (const NameRow& row : rows) {
    for (const Route route : row.routes) {
      SCOPED_TRACE(std::string(row.what) + ", " + route_name(route));
      lay_files();
      const std::string given = expanded(row.name);
      const std::string output = run(route, given, row.reaches.has_value());
      if (row.reaches) {
        EXPECT_NE(output.find("Default tune was changed to #3!"), std::string::npos) << output;
      } else {
        const std::string message =
            " Oops, there was a disk error! File \"" + expanded(row.shown.value_or(row.name)) + "\" may not exist!";
        EXPECT_NE(output.find(message), std::string::npos) << output;
      }
      for (const std::string& file : files) {
        Bytes expected = inspector::psid_image();
        if (row.reaches == file) expected[17] = 3;
        EXPECT_EQ(bytes_of(file), expected) << file;
      }
    }
  }
}

// An empty name is no name: given as the argument it brings the help screen and the
// prompt, and no later word is taken for the file; given at the prompt it ends the run.
TEST_F(NameRoutes, AnEmptyNameOpensNothing) {
  for (const Route route : {Route::argument, Route::piped, Route::typed}) {
    SCOPED_TRACE(route_name(route));
    lay_files();
    const std::string output = run(route, "", false);
    EXPECT_NE(output.find(" No editing? All right then - bye!"), std::string::npos) << output;
    for (const std::string& file : files) EXPECT_EQ(bytes_of(file), inspector::psid_image()) << file;
  }
}

}  // namespace
}  // namespace name_routes_test
