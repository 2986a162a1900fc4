/*
 * Checks the font preview page and the parsing of the size box. BuildPreviewPage copies the font
 * name and the size text unchanged into the body style. It writes each of the four colours as six
 * hex digits into the link, active, visited and hover rules of its class, followed by fixed sample
 * links. The ParseFontSizeText cases accept only ASCII digit strings of at most four characters
 * with a value up to 1638, with an empty box counting as zero. They refuse signs, spaces, other
 * scripts' digits, decimals and anything longer or larger.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/pages/font_size.h"
#include "core/pages/preview_page.h"
#include "page_test_support.h"

namespace zelvo {
namespace {

using testing_support::Cp;

TEST(PreviewPageTest, WholePageFollowsTheTemplateLineForLine) {
  // Order is heading, info, text, refrain; the body rule takes the third, text, colour.
  const TextColours colours{MakeColor(0xFF, 0, 0), MakeColor(0, 0x80, 0), MakeColor(0, 0, 0xFF),
                            MakeColor(0x3C, 0x20, 0xD9)};
  const Lines expected = {
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
      "<style type=\"text/css\">",
      "<!--",
      "body,td,th {font-family: Times New Roman; font-size: 012pt; color: 0000FF;}",
      "a.heading:link {font-weight: bold; text-decoration: none; color: FF0000}",
      "a.heading:active {font-weight: bold; text-decoration: underline; color: FF0000}",
      "a.heading:visited {font-weight: bold; text-decoration: none; color: FF0000}",
      "a.heading:hover {font-weight: bold; text-decoration: underline; color: FF0000}",
      "a.info:link {font-style: italic; text-decoration: none; color: 008000}",
      "a.info:active {font-style: italic; text-decoration: underline; color: 008000}",
      "a.info:visited {font-style: italic; text-decoration: none; color: 008000}",
      "a.info:hover {font-style: italic; text-decoration: underline; color: 008000}",
      "a.text:link {text-decoration: none; color: 0000FF}",
      "a.text:active {text-decoration: underline; color: 0000FF}",
      "a.text:visited {text-decoration: none; color: 0000FF}",
      "a.text:hover {text-decoration: underline; color: 0000FF}",
      "a.refrain:link {font-style: italic; text-decoration: none; color: 3C20D9}",
      "a.refrain:active {font-style: italic; text-decoration: underline; color: 3C20D9}",
      "a.refrain:visited {font-style: italic; text-decoration: none; color: 3C20D9}",
      "a.refrain:hover {font-style: italic; text-decoration: underline; color: 3C20D9}",
      "-->",
      "</style>",
      "</head>",
      "<body>",
      Cp("<a href=\"heading_link\" class=\"heading\">Название песни</a><br>"),
      Cp("<a href=\"info_link\" class=\"info\">Инфо о песне</a><br><br>"),
      Cp("<a href=\"text_link\" class=\"text\">Текст песни<br>Текст песни<br><br></a>"),
      Cp("<a href=\"refrain_link\" class=\"refrain\">Припев<br>Припев</a>"),
      "</body>",
      "</html>",
  };
  // The boxes' texts pass as they stand: a leading zero stays.
  EXPECT_EQ(BuildPreviewPage("Times New Roman", "012", colours), expected);
}

TEST(PreviewPageTest, AnEmptySizeBoxReadAsZeroReachesThePage) {
  // TextColours{} gives all-zero colours, hence 000000 in the body rule; "0" is the size text an
  // empty box yields.
  const Lines page = BuildPreviewPage("Arial", "0", TextColours{});
  EXPECT_EQ(page[5], "body,td,th {font-family: Arial; font-size: 0pt; color: 000000;}");
}

// An empty optional size means the text is refused.
struct SizeTextCase {
  const char* text;
  std::optional<std::int32_t> size;
};

TEST(FontSizeTextTest, OnlyDigitsUpToTheLargestDrawnSizeAreASize) {
  const SizeTextCase cases[] = {
      {"", 0},        {"0", 0},          {"10", 10},        {"0012", 12},     {"1638", 1638},
      {"1639", {}},   {"9999", {}},      {"01638", {}},     {"2147483648", {}}, {"99999999999999999999", {}},
      {"-5", {}},     {"+5", {}},        {" 5", {}},        {"5 ", {}},       {"1a", {}},
      {"a", {}},      {"١٢", {}},        {"1.5", {}},
  };
  // The text is printed in quotes on failure so empty and space-bearing cases can be told apart.
  for (const SizeTextCase& c : cases) EXPECT_EQ(ParseFontSizeText(c.text), c.size) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zelvo
