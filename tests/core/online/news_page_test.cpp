// The news file and the three pages of the news window, line for line.
#include <gtest/gtest.h>

#include "core/online/news_page.h"
#include "core/online/site_address.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

using namespace std::string_literals;

// These head lines are shared by the news, loading and error pages, and each page adds its own
// style rules after them.
const Lines kPageStart = {
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\" />",
    "<style type=\"text/css\">",
    "<!--",
    "body,td,th {",
    "\tfont-family: Arial;",
    "\tfont-size: 10pt;",
    "\tcolor: #000080;",
    "}",
};

// Concatenates the parts in order, so an expected page is built from shared pieces.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Expected pages are written in UTF-8 here and compared in windows-1251.
Lines ToCp1251(const Lines& lines) {
  Lines converted;
  for (const std::string& line : lines) converted.push_back(Utf8ToCp1251(line));
  return converted;
}

// Adds 14 style and body lines after kPageStart, which gives the 24-line head counted in the size
// check below. The colour appears in all four link rules.
Lines NewsHead(const std::string& colour) {
  return Join({kPageStart,
               {".info {", "\tfont-family: Arial;", "\tfont-size: 8pt;", "\tfont-style: italic;",
                "\tcolor: #3C20D9;", "}",
                "a:link {text-decoration: none;color: " + colour + ";font-weight: bold;}",
                "a:active {text-decoration:underline;color: " + colour + ";font-weight: bold;}",
                "a:visited {text-decoration:none;color: " + colour + ";font-weight: bold;}",
                "a:hover {text-decoration:underline;color: " + colour + ";font-weight: bold;}", "-->", "</style>",
                "</head>", "<body>"}});
}

// Every item takes nine lines: the linked headline row, the date row, and a spacer row of height
// 3. An empty link or date leaves that attribute or text empty.
Lines Item(const std::string& link, const std::string& headline, const std::string& date) {
  return {"<tr>",
          "<td bgcolor=\"#CCCCCC\"><p><a href=\"" + link + "\">" + headline + "</a></p></td>",
          "</tr>",
          "<tr>",
          "<td bgcolor=\"#E2E2DE\"><span class=\"info\">Дата: " + date + "</span></td>",
          "</tr>",
          "<tr>",
          "<td height=\"3\"></td>",
          "</tr>"};
}

const Lines kPageEnd = {"</table>", "</body>", "</html>"};

TEST(NewsPageTest, NewsFilesGiveTheirItemsOrNoNews) {
  // The same colour is given as components to the builder and as the hex text expected in the
  // page.
  const TColor colour = MakeColor(0x3C, 0x20, 0xD9);
  const std::string h = "3C20D9";
  // The no-news page has a full-height table with a centred message in place of an item table.
  const Lines noNews = Join({NewsHead(h),
                             {"<table width=\"100%\" height=\"100%\">",
                              "<tr><td><div align=\"center\"><b>Нет новостей...</b></div></tr></td>"},
                             kPageEnd});
  // The first line must be exactly NEWS, with no other letter case and no blank around it, or the
  // page says there is no news. Lines end in CRLF or LF, a line ended by a break is an item even
  // when empty, and a zero byte ends the file.
  const struct {
    std::string name;
    std::string file;
    Lines page;
  } cases[] = {
      {"two items in any tag order",
       "NEWS\r\n[link]http://a/1[/link][news]First[/news][date]01.02.2027[/date]\r\n"
       "[date]3 March[/date][news]<b>Second</b>[/news][link]http://a/2[/link]\n",
       Join({NewsHead(h), {"<table width=\"100%\">"}, Item("http://a/1", "First", "01.02.2027"),
             Item("http://a/2", "<b>Second</b>", "3 March"), kPageEnd})},
      {"only NEWS", "NEWS", Join({NewsHead(h), {"<table width=\"100%\">"}, kPageEnd})},
      {"an empty line is an item, a missing date is empty", "NEWS\r\n[news]No date[/news]\r\n\r\n",
       Join({NewsHead(h), {"<table width=\"100%\">"}, Item("", "No date", ""), Item("", "", ""), kPageEnd})},
      {"first line in other case", "News\r\n[news]x[/news]", noNews},
      {"blank after NEWS", "NEWS \r\n[news]x[/news]", noNews},
      {"blank before NEWS", " NEWS\r\n[news]x[/news]", noNews},
      {"an error page of the server", "<html><body>404</body></html>", noNews},
      {"empty file", "", noNews},
      {"zero byte first", "\0NEWS\r\n"s, noNews},
      {"a zero byte ends the file", "NEWS\r\n[news]a[/news]\0\r\n[news]b[/news]"s,
       Join({NewsHead(h), {"<table width=\"100%\">"}, Item("", "a", ""), kPageEnd})},
      {"a part without its opening tag is empty", "NEWS\r\nxxxxxxxxhttp://a/1[/link][news]a[/news]",
       Join({NewsHead(h), {"<table width=\"100%\">"}, Item("", "a", ""), kPageEnd})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildNewsPage(ReadNewsFile(c.file), colour), ToCp1251(c.page)) << c.name;
  }
}

TEST(NewsPageTest, ShowsTheFirstItemsAndSaysHowManyWereLeftOut) {
  // A megabyte of line breaks is a million empty items.
  const std::string file = "NEWS\r\n[news]first[/news]" + std::string(1024 * 1024, '\n');
  // After the NEWS line, the first item line and the 1048575 empty lines that follow each end in a
  // break, so 1048576 items are read and all past kMaxNewsItemsShown count as left out.
  const auto news = ReadNewsFile(file);
  ASSERT_TRUE(news);
  ASSERT_EQ(news->Items.size(), kMaxNewsItemsShown);
  EXPECT_EQ(news->Items.front().Headline, "first");
  EXPECT_EQ(news->LeftOut, 1024u * 1024u - kMaxNewsItemsShown);
  const Lines page = BuildNewsPage(news, 0);
  // The page has 24 head lines, the table line, nine lines per shown item, the left-out line and
  // three closing lines, so the left-out line is fourth from the end.
  EXPECT_EQ(page.size(), 24 + 1 + 9 * kMaxNewsItemsShown + 1 + 3);
  EXPECT_EQ(page[page.size() - 4], Utf8ToCp1251("<tr><td><div align=\"center\"><span class=\"info\">Не показано новостей: " +
                                                std::to_string(news->LeftOut) + "</span></div></td></tr>"));

  // Of kMaxNewsItemsShown + 1 breaks, the first ends the NEWS line and each of the rest ends one
  // empty item, so exactly the maximum is shown and none is left out.
  const auto exactly = ReadNewsFile("NEWS" + std::string(kMaxNewsItemsShown + 1, '\n'));
  ASSERT_TRUE(exactly);
  EXPECT_EQ(exactly->Items.size(), kMaxNewsItemsShown);
  EXPECT_EQ(exactly->LeftOut, 0u);
}

TEST(NewsPageTest, NewsTextKeepsItsOwnBytes) {
  // Headlines are windows-1251 already: they pass into the page unchanged.
  const auto items = ReadNewsFile("NEWS\r\n[news]\xCD\xEE\xE2\xEE\xF1\xF2\xFC \x98[/news]");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->Items.size(), 1u);
  EXPECT_EQ(items->Items.front().Headline, "\xCD\xEE\xE2\xEE\xF1\xF2\xFC \x98");
}

TEST(NewsPageTest, LoadingAndErrorPages) {
  // The loading page styles links at 8pt, has no .info class, and shows the given site address
  // both as link and as text.
  const Lines loading = Join(
      {kPageStart,
       {"a:link {text-decoration:none;font-size: 8pt;color: #000080;}",
        "a:active {text-decoration:underline;font-size: 8pt;color: #000080;}",
        "a:visited {text-decoration:none;font-size: 8pt;color: #000080;}",
        "a:hover {text-decoration:underline;font-size: 8pt;color: #000080;}", "-->", "</style>", "</head>",
        "<body>", "<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td>",
        "<div align=\"center\"><b>Загрузка...</b></div>",
        "<div align=\"center\"><a href=\"http://site.example\">http://site.example</div>", "</td></tr></table>",
        "</body>", "</html>"}});
  EXPECT_EQ(BuildNewsLoadingPage("http://site.example"), ToCp1251(loading));
  const Lines error = Join({kPageStart,
                            {"-->", "</style>", "</head>", "<body>",
                             "<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td>",
                             "<div align=\"center\"><b>Произошла ошибка при загрузке новостей...</b></div>",
                             "</td></tr></table>", "</body>", "</html>"}});
  EXPECT_EQ(BuildNewsErrorPage(), ToCp1251(error));
  Lines withReason = error;
  // A reason gets its own centred line before the last three lines, the closing table, body and
  // html.
  withReason.insert(withReason.end() - 3, "<div align=\"center\">Слишком много перенаправлений</div>");
  EXPECT_EQ(BuildNewsErrorPage(Utf8ToCp1251("Слишком много перенаправлений")), ToCp1251(withReason));
}

TEST(SiteAddressTest, FilePathFollowsTheSiteAddress) {
  const struct {
    std::string site, address;
  } cases[] = {
      {"http://site.example", "http://site.example/news.txt"},
      {"https://site.example/zelvo", "https://site.example/zelvo/news.txt"},
      {"http://site.example/", "http://site.example/news.txt"},
      {"", "/news.txt"},
  };
  // A trailing slash on the site is not doubled with the path's leading one, and an empty site
  // leaves the path as it is.
  for (const auto& c : cases) EXPECT_EQ(SiteFileAddress(c.site, "/news.txt"), c.address) << c.site;
}

}  // namespace
}  // namespace zelvo
