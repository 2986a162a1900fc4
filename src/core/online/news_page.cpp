/*
 * Reads the web site's news text into items and builds the news window's pages as lists of
 * windows-1251 lines. Every page starts with the shared head and body style, gets its own style
 * rules, and is closed by AppendStyleEnd before its body. The news page lists each item as a block
 * of table rows, while the loading and error pages put a centred bold message in a full-window
 * table. Russian literals are written in UTF-8 and converted with Utf8ToCp1251, matching the
 * charset declared in the head.
 */
#include "core/online/news_page.h"

#include <algorithm>

#include "core/text/cp1251.h"
#include "core/online/tagged_part.h"

namespace zelvo {
namespace {

// The head and the shared body style of the three pages.
void AppendPageStart(Lines& page) {
  // This ends with the body rule closed, so further rules can follow inside the same style
  // comment.
  page.insert(page.end(), {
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
                          });
}

void AppendStyleEnd(Lines& page) { page.insert(page.end(), {"-->", "</style>", "</head>", "<body>"}); }

void AppendNewsStyles(Lines& page, TColor linkColour) {
  const std::string colour = ColorToText(linkColour);
  // The .info class keeps a fixed colour; only the four link states use `linkColour`.
  page.insert(page.end(), {".info {", "\tfont-family: Arial;", "\tfont-size: 8pt;", "\tfont-style: italic;",
                           "\tcolor: #3C20D9;", "}"});
  page.push_back("a:link {text-decoration: none;color: " + colour + ";font-weight: bold;}");
  page.push_back("a:active {text-decoration:underline;color: " + colour + ";font-weight: bold;}");
  page.push_back("a:visited {text-decoration:none;color: " + colour + ";font-weight: bold;}");
  page.push_back("a:hover {text-decoration:underline;color: " + colour + ";font-weight: bold;}");
}

void AppendItem(Lines& page, const NewsItem& item) {
  page.emplace_back("<tr>");
  // The link and headline are put in unchanged, so any markup in the headline reaches the page.
  page.push_back("<td bgcolor=\"#CCCCCC\"><p><a href=\"" + item.Link + "\">" + item.Headline + "</a></p></td>");
  page.emplace_back("</tr>");
  page.emplace_back("<tr>");
  page.push_back("<td bgcolor=\"#E2E2DE\"><span class=\"info\">" + Utf8ToCp1251("Дата: ") + item.Date +
                 "</span></td>");
  page.emplace_back("</tr>");
  page.emplace_back("<tr>");
  // An empty 3-pixel row separates one item from the next.
  page.emplace_back("<td height=\"3\"></td>");
  page.emplace_back("</tr>");
}

// A page with one centred bold message in the middle of the window.
Lines CentredMessagePage(const Lines& styles, const Lines& message) {
  Lines page;
  AppendPageStart(page);
  page.insert(page.end(), styles.begin(), styles.end());
  AppendStyleEnd(page);
  // A table of full width and height lets the message sit in the middle of the window.
  page.emplace_back("<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td>");
  page.insert(page.end(), message.begin(), message.end());
  page.insert(page.end(), {"</td></tr></table>", "</body>", "</html>"});
  return page;
}

std::string CentredBold(std::string_view utf8Text) {
  return "<div align=\"center\"><b>" + Utf8ToCp1251(utf8Text) + "</b></div>";
}

// The line of `text` that begins at `start`, which then moves to the line after it. A line
// ends at CR, LF or CR LF.
std::string_view NextLine(std::string_view text, std::size_t& start) {
  // When no break follows, find_first_of gives npos and min clamps it to the size, so the last
  // line runs to the end.
  const std::size_t brk = std::min(text.find_first_of("\r\n", start), text.size());
  const std::string_view line = text.substr(start, brk - start);
  start = brk + 1;
  // CR LF is stepped over as one break, so it does not yield an extra empty line. Example: in
  // "NEWS\r\nA", the break is at 4, start moves to 5 and then to 6.
  if (brk < text.size() && text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
  return line;
}

}  // namespace

// Lines are read one at a time: beyond the items shown they are only counted.
std::optional<NewsFile> ReadNewsFile(std::string_view text) {
  // Everything from the first zero byte on is ignored.
  if (const auto zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  std::size_t start = 0;
  if (text.empty() || NextLine(text, start) != "NEWS") return std::nullopt;
  NewsFile file;
  // Example: "NEWS\n" leaves start at the end, giving no items, while "NEWS\n\n" gives one empty
  // item.
  while (start < text.size()) {
    const std::string_view line = NextLine(text, start);
    // Past the limit, lines are only counted, so a huge file cannot grow Items.
    if (file.Items.size() == kMaxNewsItemsShown) {
      ++file.LeftOut;
      continue;
    }
    file.Items.push_back({TaggedPart(line, "[link]", "[/link]"), TaggedPart(line, "[news]", "[/news]"),
                          TaggedPart(line, "[date]", "[/date]")});
  }
  return file;
}

Lines BuildNewsPage(const std::optional<NewsFile>& file, TColor linkColour) {
  Lines page;
  AppendPageStart(page);
  AppendNewsStyles(page, linkColour);
  AppendStyleEnd(page);
  // Without a news file, the no-news message fills the window instead of a list.
  if (!file) {
    page.emplace_back("<table width=\"100%\" height=\"100%\">");
    page.push_back("<tr><td>" + CentredBold("Нет новостей...") + "</tr></td>");
  } else {
    page.emplace_back("<table width=\"100%\">");
    for (const NewsItem& item : file->Items) AppendItem(page, item);
    // The note appears only when at least one line was left out.
    if (file->LeftOut > 0) {
      page.push_back("<tr><td><div align=\"center\"><span class=\"info\">" +
                     Utf8ToCp1251("Не показано новостей: ") + std::to_string(file->LeftOut) +
                     "</span></div></td></tr>");
    }
  }
  // Both branches opened a table, and it is closed here.
  page.insert(page.end(), {"</table>", "</body>", "</html>"});
  return page;
}

Lines BuildNewsLoadingPage(std::string_view webSite) {
  const std::string site(webSite);
  // The loading page's links use a fixed colour and an 8pt size rather than the news link colour.
  return CentredMessagePage(
      {"a:link {text-decoration:none;font-size: 8pt;color: #000080;}",
       "a:active {text-decoration:underline;font-size: 8pt;color: #000080;}",
       "a:visited {text-decoration:none;font-size: 8pt;color: #000080;}",
       "a:hover {text-decoration:underline;font-size: 8pt;color: #000080;}"},
      {CentredBold("Загрузка..."), "<div align=\"center\"><a href=\"" + site + "\">" + site + "</div>"});
}

Lines BuildNewsErrorPage(std::string_view reason) {
  Lines message{CentredBold("Произошла ошибка при загрузке новостей...")};
  // `reason` is added as it stands, with no conversion, because it is already windows-1251.
  if (!reason.empty()) message.push_back("<div align=\"center\">" + std::string(reason) + "</div>");
  return CentredMessagePage({}, message);
}

}  // namespace zelvo
