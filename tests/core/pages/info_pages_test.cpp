/*
 * Compares whole built pages, line by line, against expected templates: the artist page and its
 * picture path, the library page and the artist info page. Each builder wraps the given info lines
 * in fixed head and closing lines and takes sizes and the face from the font given.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/pages/artist_page.h"
#include "core/pages/library_page.h"
#include "page_test_support.h"

namespace zelvo {
namespace {

using testing_support::Cp;
using testing_support::PageLines;
using testing_support::TestFont;

TEST(ArtistPageTest, WholePageFollowsTheTemplateLineForLine) {
  const Lines info = {"<p class=\"heading\">Band</p>", "<img src=\"zelvo_img.jpg\">"};
  const Lines expected = {
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\" />",
      "<style type=\"text/css\">",
      "<!--",
      "body,td,th {",
      "\tfont-family: Arial;",
      "\tfont-size: 10pt;",
      "\tcolor: 0000FF;",
      "}",
      ".heading {",
      "\tfont-family: Arial;",
      "\tfont-size: 10pt;",
      "\tcolor: FF0000;",
      "\tfont-weight: bold;",
      "}",
      ".info {",
      "\tfont-family: Arial;",
      "\tfont-size: 10pt;",
      "\tfont-style: italic;",
      "\tcolor: 008000;",
      "}",
      "a:link {text-decoration: none;color: #0000FF;}",
      "a:active {text-decoration:underline;color: #0000FF;}",
      "a:visited {text-decoration:none;color: #0000FF;}",
      "a:hover {text-decoration:underline;color: #0000FF;}",
      "-->",
      "</style>",
      "</head>",
      "<body>",
      "<p class=\"heading\">Band</p>",
      "<img src=\"/tmp/zelvo/zelvo_img.jpg\">",
      "</body>",
      "</html>",
  };
  // The temporary folder goes in front of the image name in the picture source, and the other info
  // lines pass through unchanged.
  EXPECT_EQ(PageLines(BuildArtistPage(info, TestFont(), "/tmp/zelvo/")), expected);
}

struct PictureCase {
  const char* name;
  std::string line;
  std::string shown;
};

class ArtistPicturePathTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ArtistPicturePathTest, TemporaryFolderGoesAfterTheFirstExactImageSource) {
  const Lines page = PageLines(BuildArtistPage({GetParam().line}, TestFont(), "T/"));
  // The artist page has 30 lines before the info and two after, so one info line gives 33 lines,
  // with that line at index 30.
  ASSERT_EQ(page.size(), 33u);
  EXPECT_EQ(page[30], GetParam().shown);
}

// Only the exact lowercase form with a single blank is rewritten, and only its first occurrence on
// the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtistPicturePathTest,
    ::testing::Values(
        PictureCase{"Picture", "<p><img src=\"zelvo_img.jpg\" align=\"left\">",
                    "<p><img src=\"T/zelvo_img.jpg\" align=\"left\">"},
        PictureCase{"OnlyTheFirstOfTwo", "<img src=\"a.jpg\"><img src=\"b.jpg\">",
                    "<img src=\"T/a.jpg\"><img src=\"b.jpg\">"},
        PictureCase{"CapitalsAreLeftAlone", "<IMG SRC=\"zelvo_img.jpg\">", "<IMG SRC=\"zelvo_img.jpg\">"},
        PictureCase{"OtherSpacingIsLeftAlone", "<img  src=\"x.jpg\">", "<img  src=\"x.jpg\">"},
        PictureCase{"NoPicture", "plain words", "plain words"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibraryPageTest, WholePageFollowsTheTemplateLineForLine) {
  const Lines info = {"<p class=\"Style_1\">Welcome</p>", "<a href=\"read_license\">", ""};
  const Lines expected = {
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">",
      "<meta http-equiv=\"Content-Language\" content=\"ru\">",
      "</head>",
      "<style type=\"text/css\">",
      "<!--",
      "body,td,th {font-family: Arial; font-size: 10pt; color: 0000FF}",
      "a:link {text-decoration: none;color: #0000FF;}",
      "a:active {text-decoration:underline;color: #0000FF;}",
      "a:visited {text-decoration:none;color: #0000FF;}",
      "a:hover {text-decoration:underline;color: #0000FF;}",
      ".Style_1 {font-size: 12pt; font-weight: bold; color: FF0000;}",
      ".Style_2 {color: 008000; font-weight: bold;}",
      "-->",
      "</style>",
      "<body>",
      "<p class=\"Style_1\">Welcome</p>",
      "<a href=\"read_license\">",
      "",
      "</body>",
      "</html>",
  };
  EXPECT_EQ(PageLines(BuildLibraryPage(info, TestFont())), expected);
}

TEST(LibraryPageTest, LargerHeadingSizeDoesNotOverflow) {
  FontTP font = TestFont();
  font.FontSize = INT32_MAX;
  const Lines page = PageLines(BuildLibraryPage({}, font));
  EXPECT_EQ(page[12], ".Style_1 {font-size: 2147483649pt; font-weight: bold; color: FF0000;}");
}

TEST(ArtistInfoPageTest, WholePageFollowsTheTemplateLineForLine) {
  FontTP font = TestFont();
  font.FontName = Cp("Шрифт");
  const Lines info = {Cp("<b>Группа</b>"), ""};
  const Lines expected = {
      "<html>",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">",
      "<meta http-equiv=\"Content-Language\" content=\"ru\">",
      Cp("<title>Группа</title>"),
      "<meta name=\"generator\" content=\"Zelvo v2.1 - http://site.example\">",
      "</head>",
      Cp("</font><font style=\"font-size:10pt\" color=\"#0000FF\" face=\"Шрифт\">"),
      Cp("<b>Группа</b><br>"),
      "<br>",
      "</font>",
      "</html>",
  };
  // The title comes from the name argument and the face from FontName. Each info line gets a
  // trailing <br>, so an empty one becomes a lone <br>, and the site address appears in the
  // generator line.
  EXPECT_EQ(PageLines(BuildArtistInfoPage(info, Cp("Группа"), font, "http://site.example")), expected);
}

}  // namespace
}  // namespace zelvo
