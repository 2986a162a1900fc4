/*
 * Parameterised cases for ParseTrackText, which splits a track's lines into a title, information
 * lines and a body. The title is the last line before the title's end marker. The information
 * lines run up to "[/info]", or to the end of the lines when that marker is missing. Only exact
 * marker lines count as markers, which IsMarkerLine checks separately.
 */
#include "core/library/catalogue/track_text.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

struct ParseCase {
  const char* name;
  Lines lines;
  std::string title;
  Lines info;
  Lines body;
};

class ParseTrackTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTrackTextTest, SplitsTitleInfoAndBody) {
  const ParseCase& c = GetParam();
  const TrackText text = ParseTrackText(c.lines);
  EXPECT_EQ(text.Title, c.title);
  EXPECT_EQ(text.Info, c.info);
  EXPECT_EQ(text.Body, c.body);
}

// The line right after "[/info]" is dropped even when it is not empty. At most one trailing empty
// line is removed from the information lines and from the body. After the information block,
// marker lines stay in the body as text. A second "[title]" ends the title just as "[/title]"
// would.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTrackTextTest,
    ::testing::Values(
        ParseCase{"WholeText",
                  {"[title]", "Song", "[/title]", "[info]", "Words: A", "[/info]", "", "Line 1", "[pr]", "Refrain",
                   "[/pr]", ""},
                  "Song",
                  {"Words: A"},
                  {"Line 1", "[pr]", "Refrain", "[/pr]"}},
        ParseCase{"OnlyOneEmptyInfoLineRemoved",
                  {"[title]", "T", "[/title]", "[info]", "a", "", "", "[/info]", "", "x", "", ""},
                  "T",
                  {"a", ""},
                  {"x", ""}},
        ParseCase{"NonEmptySeparatorDropped",
                  {"[title]", "T", "[/title]", "[info]", "[/info]", "separator", "x"},
                  "T",
                  {},
                  {"x"}},
        ParseCase{"OtherCaseAndBlanksAreText",
                  {"[title]", "T", "[/title]", "[info]", "[Title]", " [pr]", "[pr]", "[/info]", "", "[title]", "[/title]"},
                  "T",
                  {"[Title]", " [pr]", "[pr]"},
                  {"[title]", "[/title]"}},
        ParseCase{"LastTitleLineWins", {"[title]", "First", "Second", "[/title]"}, "Second", {}, {}},
        ParseCase{"NoTitleEnd", {"[title]", "A", "B", "[title]"}, "B", {}, {}},
        ParseCase{"NoInfoEnd", {"[title]", "A", "[/title]", "[info]", "i1", "", "i2"}, "A", {"i1", "", "i2"}, {}},
        ParseCase{"Empty", {}, "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The match is exact: a different case, a leading or trailing blank, or extra characters all make
// a line ordinary text.
TEST(IsMarkerLineTest, ExactlyTheSixMarkers) {
  for (const char* marker : {"[title]", "[/title]", "[info]", "[/info]", "[pr]", "[/pr]"})
    EXPECT_TRUE(IsMarkerLine(marker)) << marker;
  for (const char* line : {"", "[PR]", "[pr] ", " [info]", "[title", "title", "[/pr]x"})
    EXPECT_FALSE(IsMarkerLine(line)) << line;
}

}  // namespace
}  // namespace zelvo
