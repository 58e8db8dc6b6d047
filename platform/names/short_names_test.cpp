#include "platform/names/short_names.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace platform::names::short_names {
namespace short_names_test {
namespace {

using Names = std::vector<std::string>;

TEST(ShortNames, ValidNamesComeBackUpperCased) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"README.TXT", "README.TXT"},
      {"readme.txt", "README.TXT"},
      {"A", "A"},
      {"12345678.123", "12345678.123"},
      {"!#$%&'()", "!#$%&'()"},
      {"-@^_`{}~.~", "-@^_`{}~.~"},
      {"\x99lfa\xE1.t", "\x99LFA\xE1.T"},  // codes above 127 are kept as they are
  };
  for (const auto& [name, expected] : rows) EXPECT_EQ(as_short_name(name), expected) << name;
}

TEST(ShortNames, InvalidNamesAreNone) {
  const std::string_view rows[] = {
      "",  ".",    "..",   "123456789", "A.1234", "A.",  ".A",  "A B",  "A.B.C", "A+B",
      "A,B", "A;B", "A=B", "A[B]",      "A*",     "A?",  "A\"B", "A\\B", "A/B",  "A\x1F",
  };
  for (const auto name : rows) EXPECT_EQ(as_short_name(name), std::nullopt) << name;
}

TEST(ShortNames, Alias) {
  const std::tuple<std::string_view, uint32_t, std::string_view> rows[] = {
      {"LongFileName.sid", 1, "LONGFI~1.SID"},
      {"LongFileName.sid", 10, "LONGF~10.SID"},
      {"LongFileName.sid", 123456, "L~123456.SID"},
      {"ab.sid", 3, "AB~3.SID"},
      {"page.html", 1, "PAGE~1.HTM"},
      {"my tune.sid", 1, "MYTUNE~1.SID"},
      {"a.b.c.tar.gz", 1, "ABCTAR~1.GZ"},  // only the last dot starts the extension
      {"x. t x t", 1, "X~1.TXT"},
      {".bashrc", 1, "BASHRC~1"},          // a leading dot starts no extension
      {"..x.txt", 1, "X~1.TXT"},
      {"name.", 1, "NAME~1"},
      {"a+b=c[1].t;t", 1, "A_B_C_~1.T_T"},
      {"\x99lfa\xE1 long.txt", 2, "\x99LFA\xE1L~2.TXT"},
      {"...", 1, "~1"},
  };
  for (const auto& [name, n, expected] : rows) EXPECT_EQ(alias(name, n), expected) << name;
}

TEST(ShortNames, OnlyANameOfTheFormOfAnAliasCanBeOne) {
  for (const std::string_view name : {"LONGFI~1.SID", "longf~10.sid", "L~123456", "~1", "A~B~C~1.S~D"}) {
    EXPECT_TRUE(has_alias_form(name)) << name;
  }
  for (const std::string_view name :
       {"BENCH.SID", "Long Tune.sid", "TUNE~.SID", "TUNE~1A.SID", "TUNE.S~1", "~", "A.B~1"}) {
    EXPECT_FALSE(has_alias_form(name)) << name;
  }
}

// Only a-z fold: not the other pairs 20h apart, not the letters of code page 437 above 7Fh,
// not the bytes of their UTF-8 forms.
TEST(ShortNames, EqualIgnoringCaseFoldsOnlyAToZ) {
  const std::tuple<std::string_view, std::string_view, bool> rows[] = {
      {"Bench Tune.sid", "BENCH TUNE.SID", true}, {"bench", "bench", true}, {"bench", "bench.", false},
      {"[@]", "{`}", false}, {"\x84", "\x8E", false}, {"é", "É", false},
  };
  for (const auto& [a, b, equal] : rows) EXPECT_EQ(equal_ignoring_case(a, b), equal) << a << " " << b;
}

TEST(ShortNames, AssignNumbersNamesSharingSixCharactersInOrder) {
  EXPECT_EQ(assign({"LongFileName1.sid", "LongFileName2.sid", "LongFileName3.sid", "other.sid"}),
            (Names{"LONGFI~1.SID", "LONGFI~2.SID", "LONGFI~3.SID", "OTHER.SID"}));
  // The same basis with another extension is a sequence of its own.
  EXPECT_EQ(assign({"LongFileName.sid", "LongFileName.txt"}),
            (Names{"LONGFI~1.SID", "LONGFI~1.TXT"}));
}

TEST(ShortNames, AssignReservesValidShortNamesFirst) {
  // "longfi~1.sid" sorts after the long name but keeps its own name.
  EXPECT_EQ(assign({"LongFileName.sid", "longfi~1.sid"}), (Names{"LONGFI~2.SID", "LONGFI~1.SID"}));
  EXPECT_EQ(assign({"PAGE.HTM", "page.html"}), (Names{"PAGE.HTM", "PAGE~1.HTM"}));
  EXPECT_EQ(assign({"a b.txt", "ab.txt"}), (Names{"AB~1.TXT", "AB.TXT"}));
}

TEST(ShortNames, AssignGivesLossyNamesAliasesAfterAllTheOthers) {
  // "ab.sid" reads as a valid short name and sorts first, but it stands for a host name
  // the code page cannot show; the other lossy name joins the tails of its long twin.
  EXPECT_EQ(assign({"LongFileName.sid", "zz.sid"}, {"ab.sid", "LongFile?.sid"}),
            (Names{"LONGFI~1.SID", "ZZ.SID", "AB~1.SID", "LONGFI~2.SID"}));
}

TEST(ShortNames, AssignGivesACaseTwinAnAlias) {
  EXPECT_EQ(assign({"README.TXT", "readme.txt"}), (Names{"README.TXT", "README~1.TXT"}));
  EXPECT_EQ(assign({"readme.txt", "README.TXT"}), (Names{"README.TXT", "README~1.TXT"}));
}

TEST(ShortNames, AssignKeepsTheDotEntries) {
  EXPECT_EQ(assign({".", "..", ".profile"}), (Names{".", "..", "PROFIL~1"}));
}

TEST(ShortNames, AssignShortensTheBasisFromTheTenth) {
  // Two groups that differ in the sixth character meet again once the tail needs two
  // digits: the second group's tenth name finds ~10 taken and gets ~11.
  Names names;
  for (const char group : {'f', 'g'}) {
    for (int i = 0; i < 10; ++i) {
      names.push_back(std::string("abcde") + group + " part " + std::to_string(i) + ".txt");
    }
  }
  const Names got = assign(names);
  EXPECT_EQ(got[0], "ABCDEF~1.TXT");
  EXPECT_EQ(got[8], "ABCDEF~9.TXT");
  EXPECT_EQ(got[9], "ABCDE~10.TXT");
  EXPECT_EQ(got[10], "ABCDEG~1.TXT");
  EXPECT_EQ(got[18], "ABCDEG~9.TXT");
  EXPECT_EQ(got[19], "ABCDE~11.TXT");
}

TEST(ShortNames, AssignGivesEveryNameOfALargeDirectoryItsOwnAlias) {
  Names names;
  for (int i = 0; i < 20000; ++i) names.push_back("Recording " + std::to_string(i) + ".wav");
  const Names got = assign(names);
  EXPECT_EQ(got.front(), "RECORD~1.WAV");
  EXPECT_EQ(got[9998], "REC~9999.WAV");
  EXPECT_EQ(got.back(), "RE~20000.WAV");
  EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), names.size());
}

TEST(ShortNames, ParseClassic) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"EXIST .TXT", "EXIST.TXT"},  // blanks that pad the name part are dropped
      {"A B.TXT", "A B.TXT"},       // a blank inside is kept and matches no short name
      {"LONGFILENAME.SID", "LONGFILE.SID"},
      {"upper.txt", "UPPER.TXT"},
      {"file.text", "FILE.TEX"},
      {"ABCDEFG HIJ.TXT", "ABCDEFG.TXT"},
      {"NAME.T  ", "NAME.T"},
      {"NAME.", "NAME"},
      {"A.B.C", "A.B.C"},
      {"longfi~?.sid", "LONGFI~?.SID"},
      {"*.*", "*.*"},
      {".", "."},
      {"..", ".."},
      {"", ""},
  };
  for (const auto& [component, expected] : rows) {
    EXPECT_EQ(parse_classic(component), expected) << component;
  }
}

TEST(ShortNames, Matches) {
  const std::tuple<std::string_view, std::string_view, bool> rows[] = {
      {"LONGFI~?.SID", "LONGFI~1.SID", true},
      {"LONGFI~?.SID", "LONGF~10.SID", false},
      {"README.TXT", "README.TXT", true},
      {"README", "README.TXT", false},
      {"README.TXT", "README", false},
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "README.TXT", true},
      {"FOO*", "FOO.TXT", true},
      {"*.TXT", "README", false},
      {"*.TXT", "A.TXT", true},
      {"A*B.TXT", "AXYZ.TXT", true},    // what follows a star in its part is ignored
      {"READ????.*", "README.TXT", true},  // "?" matches no character at the end
      {"README?", "README", true},
      {"*.?", "A", true},
      {"*.?", "A.TX", false},
      {"R?ADME", "README", true},
      {"R?ADME", "RADME", false},       // inside a part "?" needs a character
      {"?", "A.TXT", false},
      {"A B.TXT", "AB.TXT", false},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {".", ".", true},
      {".", "..", false},
  };
  for (const auto& [pattern, name, expected] : rows) {
    EXPECT_EQ(matches(pattern, name), expected) << pattern << " against " << name;
  }
}

}  // namespace
}  // namespace short_names_test
}  // namespace platform::names::short_names
