/*
 * Checks BuildTrackPage on parsed track text. The page is a fixed head titled with the artist and
 * track names, then a bold title in the title colour at the font size, then italic information one
 * point smaller in its own colour. The body follows in the text colour, with refrains wrapped in
 * an italic grey font. TitleAndInformation and BodyOf cut a page into those parts so the
 * parameterised cases can say where each marker sends its lines, including when markers are
 * missing. The size cases check that the one-smaller size is written without 32-bit overflow.
 */
#include "core/pages/track_page.h"

#include <gtest/gtest.h>

#include <climits>

#include "page_test_support.h"

namespace zelvo {
namespace {

using testing_support::PageLines;
using testing_support::TestFont;

// An example address, so the generator meta line can be compared in full.
constexpr std::string_view kWebSite = "http://www.zelvo.example";

// Fixes the artist and track names so only the lines and the font vary between cases.
std::string PageOf(const Lines& trackLines, const FontTP& font = TestFont()) {
  return BuildTrackPage(ParseTrackText(trackLines), "Band", "01. Song", font, kWebSite);
}

TEST(TrackPageTest, WholePageFollowsTheTemplateLineForLine) {
  const Lines track = {"[title]", "Song", "[/title]", "[info]", "Music: A", "Words: B", "[/info]", "",
                       "Verse 1", "[pr]", "Chorus", "[/pr]", ""};
  const Lines expected = {
      "<html>",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">",
      "<meta http-equiv=\"Content-Language\" content=\"ru\">",
      "<title>Band - 01. Song</title>",
      "<meta name=\"generator\" content=\"Zelvo v2.1 - http://www.zelvo.example\">",
      "</head>",
      "<font style=\"font-size:10pt\" color=\"#FF0000\" face=\"Arial\"><b>Song<br>",
      "</b></font><font style=\"font-size:9pt\" color=\"#008000\" face=\"Arial\"><i>Music: A<br>",
      "Words: B<br>",
      "</i></font><font style=\"font-size:10pt\" color=\"#0000FF\" face=\"Arial\"><br>",
      "Verse 1<br>",
      "<i><font color=\"#808080\">",
      "Chorus<br>",
      "</i></font>",
      "</font>",
      "</html>",
  };
  // PageLines also fails the test if any line lacks CR LF.
  EXPECT_EQ(PageLines(PageOf(track)), expected);
}

// The lines from item 8 (the title line) up to, not including, item 10 (the verse font).
Lines TitleAndInformation(const Lines& page) {
  // Items 0 to 6 are the fixed head, so item 7 is the first title line.
  const auto first = page.begin() + 7;
  auto last = first;
  while (last != page.end() && last->rfind("</i></font><font", 0) != 0) ++last;
  // If no line opens the verse font, everything from the title to the end is returned.
  return Lines(first, last);
}

// The body lines: after item 10, before "</font>" and "</html>".
Lines BodyOf(const Lines& page) {
  auto first = page.begin() + 7;
  while (first != page.end() && first->rfind("</i></font><font", 0) != 0) ++first;
  // Without the verse font there is no body; otherwise the last two items, </font> and </html>,
  // are cut off.
  if (first == page.end()) return {};
  return Lines(first + 1, page.end() - 2);
}

struct ShapeCase {
  const char* name;
  Lines track;
  Lines titleAndInfo;
  Lines body;
};

// Line prefixes for TestFont: a size 10 red bold title, then information at size 9 in green
// italics, which first closes the bold.
const std::string kTitleFont = "<font style=\"font-size:10pt\" color=\"#FF0000\" face=\"Arial\"><b>";
const std::string kInfoFont = "</b></font><font style=\"font-size:9pt\" color=\"#008000\" face=\"Arial\"><i>";
const std::string kRefrainOpen = "<i><font color=\"#808080\">";

class TrackPageShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Each case checks both slices, so a line that lands in the wrong section fails one of them.
TEST_P(TrackPageShapeTest, SectionsLandWhereTheMarkersSay) {
  const Lines page = PageLines(PageOf(GetParam().track));
  EXPECT_EQ(TitleAndInformation(page), GetParam().titleAndInfo);
  EXPECT_EQ(BodyOf(page), GetParam().body);
}

// Without [/info], every later line, markers included, is information and the body is empty.
// Without [/title], the title is the track's last line. The line straight after [/info] is dropped
// even when it holds text. Markup passes unescaped, uppercase [PR] is plain text, and an empty
// track still gives the whole frame with an empty title.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackPageShapeTest,
    ::testing::Values(
        ShapeCase{"NoInformationLines",
                  {"[title]", "Song", "[/title]", "[info]", "[/info]", "", "Verse"},
                  {kTitleFont + "Song<br>", "</b>"},
                  {"Verse<br>"}},
        ShapeCase{"NoInfoEndMakesEverythingInformation",
                  {"[title]", "Song", "[/title]", "[info]", "Words", "", "Verse", "[pr]"},
                  {kTitleFont + "Song<br>", kInfoFont + "Words<br>", "<br>", "Verse<br>", "[pr]<br>"},
                  {}},
        ShapeCase{"NoTitleEndTakesTheLastLineAsTitle",
                  {"[title]", "Song", "[info]", "Words", "Verse"},
                  {kTitleFont + "Verse<br>", "</b>"},
                  {}},
        ShapeCase{"LineAfterInfoEndIsNeverShown",
                  {"[title]", "Song", "[/title]", "[info]", "Words", "[/info]", "First verse", "Second verse"},
                  {kTitleFont + "Song<br>", kInfoFont + "Words<br>"},
                  {"Second verse<br>"}},
        ShapeCase{"TwoEmptyLinesAtTheEndLeaveOne",
                  {"[title]", "Song", "[/title]", "[info]", "[/info]", "", "Verse", "", ""},
                  {kTitleFont + "Song<br>", "</b>"},
                  {"Verse<br>", "<br>"}},
        ShapeCase{"MarkupInTextPassesUnescaped",
                  {"[title]", "A & <i>B</i>", "[/title]", "[info]", "[/info]", "", "<b>Loud</b> verse"},
                  {kTitleFont + "A & <i>B</i><br>", "</b>"},
                  {"<b>Loud</b> verse<br>"}},
        ShapeCase{"RefrainMarkerInCapitalsIsText",
                  {"[title]", "Song", "[/title]", "[info]", "[/info]", "", "[PR]", "Line", "[pr]", "Chorus", "[/pr]"},
                  {kTitleFont + "Song<br>", "</b>"},
                  {"[PR]<br>", "Line<br>", kRefrainOpen, "Chorus<br>", "</i></font>"}},
        ShapeCase{"EmptyTitleGivesAPageWithAnEmptyTitleLine",
                  {"[title]", "[/title]", "[info]", "Words", "[/info]", "", "Verse"},
                  {kTitleFont + "<br>", kInfoFont + "Words<br>"},
                  {"Verse<br>"}},
        ShapeCase{"EmptyTrackStillGivesAWholePage", {}, {kTitleFont + "<br>", "</b>"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackPageTest, CyrillicTextStaysWindows1251Bytes) {
  using testing_support::Cp;
  // Cyrillic goes in as windows-1251 bytes and must come out byte for byte, with no entities or
  // UTF-8.
  const Lines track = {"[title]", Cp("Песня"), "[/title]", "[info]", "[/info]", "", Cp("Куплет")};
  const std::string page = BuildTrackPage(ParseTrackText(track), Cp("Группа"), Cp("03. Песня"), TestFont(), kWebSite);
  const Lines lines = PageLines(page);
  // Items 4, 7 and 10 are the title element, the title line and the first verse line, item 8 being
  // the lone </b> and 9 the verse font.
  EXPECT_EQ(lines[4], Cp("<title>Группа - 03. Песня</title>"));
  EXPECT_EQ(lines[7], kTitleFont + Cp("Песня<br>"));
  EXPECT_EQ(lines[10], Cp("Куплет<br>"));
}

// A stored font size, with the page size and the one-smaller size expected for it.
struct SizeCase {
  std::int32_t fontSize;
  std::string size;
  std::string smaller;
};

class TrackPageSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TrackPageSizeTest, SizesAreWrittenWithoutOverflow) {
  FontTP font = TestFont();
  font.FontSize = GetParam().fontSize;
  // Items 7, 8 and 9 are the title, information and verse font lines, carrying the full, smaller
  // and full sizes.
  const Lines page = PageLines(PageOf({"[title]", "T", "[/title]", "[info]", "I", "[/info]", "", "V"}, font));
  EXPECT_NE(page[7].find("font-size:" + GetParam().size + "pt"), std::string::npos) << page[7];
  EXPECT_NE(page[8].find("font-size:" + GetParam().smaller + "pt"), std::string::npos) << page[8];
  EXPECT_NE(page[9].find("font-size:" + GetParam().size + "pt"), std::string::npos) << page[9];
}

// INT32_MIN expects -2147483649, one below the 32-bit range, so the smaller size cannot come from
// 32-bit subtraction, which would wrap to INT32_MAX.
INSTANTIATE_TEST_SUITE_P(Sizes, TrackPageSizeTest,
                         ::testing::Values(SizeCase{10, "10", "9"}, SizeCase{0, "0", "-1"},
                                           SizeCase{INT32_MIN, "-2147483648", "-2147483649"},
                                           SizeCase{INT32_MAX, "2147483647", "2147483646"}));

}  // namespace
}  // namespace zelvo
