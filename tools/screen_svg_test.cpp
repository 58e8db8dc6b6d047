// The screen as an SVG picture, read back cell by cell: what a viewer draws where, in which
// colours; and the README's picture as the run of Velko that it claims to show.
#include "tools/screen_svg.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/names/cp437.h"
#include "tools/picture_run.h"
#include "testing/file_contents.h"

namespace screen_svg_test {
namespace {

using platform::console::Screen;

constexpr std::string_view black = "#000000", blue = "#0000AA", light_grey = "#AAAAAA",
                           light_blue = "#5555FF", light_green = "#55FF55", light_cyan = "#55FFFF",
                           light_red = "#FF5555", light_magenta = "#FF55FF", yellow = "#FFFF55",
                           white = "#FFFFFF";

struct DrawnCell {
  std::string glyph = " ";  // a cell that no text covers shows nothing
  std::string fill;
  bool underlined = false;
  std::string background{black};
};

std::string unescaped(std::string text) {
  for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string_view(entity).size(), character);
    }
  }
  return text;
}

// The cell at a row and column of a grid of cells; one off the grid throws, which fails the
// test.
template <typename Cells>
auto& cell(Cells& cells, int row, int column) {
  return cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

// The picture as a viewer lays it out on its grid of cells, 60 by 120 of its units, each element on
// a line of its own. A glyph off the grid, or an element of another shape, fails the test.
class Picture {
 public:
  explicit Picture(const std::string& svg) {
    static const std::regex text(
        R"re(<text x="([\d ]+)" y="(\d+)" fill="(#[0-9A-F]{6})"( text-decoration="underline")?>(.*)</text>)re");
    static const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="120" fill="(#[0-9A-F]{6})"/>)re");
    std::istringstream lines(svg);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" viewBox=\"0 0 4800 3000\"", 0), 0u) << line;
    EXPECT_NE(line.find("monospace"), std::string::npos);
    std::getline(lines, line);
    EXPECT_EQ(line, "<rect width=\"4800\" height=\"3000\" fill=\"#000000\"/>");
    std::smatch m;
    while (std::getline(lines, line) && line != "</svg>") {
      if (std::regex_match(line, m, rect)) {
        const int row = std::stoi(m[2]) / 120, first = std::stoi(m[1]) / 60, count = std::stoi(m[3]) / 60;
        for (int c = first; c < first + count; ++c) cell(cells_, row, c).background = m[4];
      } else if (std::regex_match(line, m, text)) {
        draw_text(m);
      } else {
        ADD_FAILURE() << "unexpected element: " << line;
      }
    }
    EXPECT_EQ(line, "</svg>");
  }

  const DrawnCell& at(int row, int column) const { return cell(cells_, row, column); }
  // The glyphs of a row without the blanks at its end.
  std::string text(int row) const {
    std::string out;
    for (int c = 0; c < Screen::columns; ++c) out += at(row, c).glyph;
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
  }

 private:
  // Each glyph of a text goes to the cell of its own x.
  void draw_text(const std::smatch& m) {
    const int y = std::stoi(m[2]);
    EXPECT_EQ(y % 120, 90);
    const int row = y / 120;
    std::istringstream xs(m[1]);
    EXPECT_EQ(m[5].str().find_first_of("<>"), std::string::npos) << "unescaped markup";
    const std::string glyphs = unescaped(m[5]);
    for (size_t i = 0; i < glyphs.size();) {
      size_t length = 1;
      while (i + length < glyphs.size() && (static_cast<uint8_t>(glyphs[i + length]) & 0xC0) == 0x80) ++length;
      int x = -1;
      xs >> x;
      ASSERT_EQ(x % 60, 0) << "a glyph between two cells";
      DrawnCell& drawn = cell(cells_, row, x / 60);
      drawn.glyph = glyphs.substr(i, length);
      drawn.fill = m[3];
      drawn.underlined = m[4].matched;
      i += length;
    }
    EXPECT_TRUE(xs.eof()) << "more places than glyphs";
  }

  std::array<std::array<DrawnCell, Screen::columns>, Screen::rows> cells_{};
};

void write(Screen& screen, std::string_view cp437_text) {
  for (const char c : cp437_text) screen.put(static_cast<uint8_t>(c));
}

// Each cell is drawn with its own glyph, escaped where XML needs it, in the colours of its
// attribute; blinking text is underlined; blanks draw nothing but their background.
TEST(ScreenSvg, DrawsEachCellInItsColours) {
  Screen screen;
  screen.set_text_colour(12);
  write(screen, "a<&>b");
  screen.set_text_colour(27);  // light cyan, blinking
  write(screen, " \x01\xC9\xB0\xE1 ");
  screen.set_background(1);
  screen.set_text_colour(15);
  write(screen, "  x  ");
  screen.set_background(0);
  screen.set_text_colour(7);
  write(screen, "\r\nend");

  const Picture picture(tools::screen_svg(screen));
  EXPECT_EQ(picture.text(0), "a<&>b ☺╔░ß   x");
  EXPECT_EQ(picture.text(1), "end");
  for (int c = 0; c < 5; ++c) EXPECT_EQ(picture.at(0, c).fill, light_red) << c;
  EXPECT_FALSE(picture.at(0, 0).underlined);
  for (int c = 6; c < 10; ++c) {
    EXPECT_EQ(picture.at(0, c).fill, light_cyan) << c;
    EXPECT_TRUE(picture.at(0, c).underlined) << c;
  }
  EXPECT_EQ(picture.at(0, 13).fill, white);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(picture.at(0, c).background, c < 11 ? black : blue) << c;
  EXPECT_EQ(picture.at(0, 16).background, black);
  EXPECT_EQ(picture.at(1, 0).fill, light_grey);
}

TEST(ScreenSvg, AnEmptyScreenIsBlackAndHoldsNoText) {
  const Picture picture(tools::screen_svg(Screen()));
  for (int r = 0; r < Screen::rows; ++r) EXPECT_EQ(picture.text(r), "") << r;
}

// Velko run as the target velko_picture runs it: the sample named on the command line and
// tune 2 typed at the prompt.
tools::PictureRun readme_run() {
  tools::PictureRun run;
  run.source_directory = VELKO_SOURCE_DIR;
  run.files = {"samples/demo.sid"};
  run.arguments = {"samples/demo.sid"};
  run.keys = "2\r";
  return run;
}

class ReadmePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    const auto screen = tools::run_for_picture(readme_run(), error);
    ASSERT_TRUE(screen) << error.message();
    screen_ = *screen;
    svg_ = tools::screen_svg(screen_);
  }

  // The row of the screen that begins with this text.
  int row_of(std::string_view start) const {
    for (int r = 0; r < Screen::rows; ++r) {
      if (screen_.row_text(r).rfind(start, 0) == 0) return r;
    }
    ADD_FAILURE() << "no row " << start;
    return 0;
  }
  // The columns [from, to) of a row are drawn in this colour.
  void expect_fill(const Picture& picture, int row, int from, int to, std::string_view colour) const {
    for (int c = from; c < to; ++c) EXPECT_EQ(picture.at(row, c).fill, colour) << "row " << row << " column " << c;
  }

  Screen screen_;
  std::string svg_;
};

// The report's texts stand in the picture where the screen has them, in the colours a user
// sees: labels white, values light magenta, the prompt yellow, the typed tune light red,
// the success light blue with a light red smiley, the banner's address blinking.
TEST_F(ReadmePicture, ShowsTheReportInItsColours) {
  const Picture picture(svg_);
  for (int r = 0; r < Screen::rows; ++r) {
    std::string row = platform::names::cp437::to_utf8(screen_.row_text(r));
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(picture.text(r), row) << "row " << r;
  }

  const int banner = row_of("   \"Velko\" 2000 - ");
  expect_fill(picture, banner, 3, 17, light_blue);
  expect_fill(picture, banner, 18, 19, light_green);
  const int site = banner + 1;
  const size_t address = screen_.row_text(site).find("https://");
  ASSERT_NE(address, std::string::npos);
  EXPECT_TRUE(picture.at(site, static_cast<int>(address)).underlined);
  EXPECT_FALSE(picture.at(site, 15).underlined);
  expect_fill(picture, site, 15, static_cast<int>(address) - 1, light_cyan);

  const int name = row_of(" SID file name: samples/demo.sid");
  expect_fill(picture, name, 1, 15, white);
  expect_fill(picture, name, 16, 32, light_magenta);
  const int tunes = row_of(" Number of tunes: 3");
  expect_fill(picture, tunes, 1, 17, white);
  expect_fill(picture, tunes, 18, 19, light_magenta);

  const std::string_view prompt = " Number of new default tune to set (type nothing to cancel): ";
  const int asked = row_of(prompt);
  const int typed = static_cast<int>(prompt.size());
  expect_fill(picture, asked, 1, typed - 1, yellow);
  expect_fill(picture, asked, typed, typed + 1, light_red);
  EXPECT_EQ(picture.at(asked, typed).glyph, "2");

  const std::string_view success = " Default tune was changed to #2! I'm sure it will sound better! ";
  const int changed = row_of(success);
  const int smiley = static_cast<int>(success.size());
  expect_fill(picture, changed, 1, smiley - 1, light_blue);
  expect_fill(picture, changed, smiley, smiley + 2, light_red);
}

// The picture the README shows is this run's, so a change of the report cannot leave the
// README showing an old one; cmake --build <dir> --target velko_picture draws it again.
TEST_F(ReadmePicture, IsTheOneInDoc) {
  const std::string committed = app::testing::file_contents(std::filesystem::path(VELKO_SOURCE_DIR) / "doc/velko.svg");
  EXPECT_EQ(committed, svg_);
}

}  // namespace
}  // namespace screen_svg_test
