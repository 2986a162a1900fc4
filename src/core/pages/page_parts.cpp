/*
 * Shared pieces for the HTML page builders: size and font-tag text, a standalone head, the link
 * rules and line breaks after information lines. They append to the caller's page or return text
 * for it, and escape nothing.
 */
#include "core/pages/page_parts.h"

namespace zelvo::page_parts {

std::string SizeText(std::int32_t fontSize, int delta) {
  // Widening before the addition keeps e.g. INT32_MAX + 1 from overflowing; it prints as
  // 2147483648.
  return std::to_string(static_cast<std::int64_t>(fontSize) + delta);
}

std::string FontOpen(std::string_view sizeText, TColor color, std::string_view face) {
  std::string open = "<font style=\"font-size:";
  open += sizeText;
  open += "pt\" color=\"#";
  open += ColorToText(color);
  open += "\" face=\"";
  open += face;
  open += "\">";
  return open;
}

void AppendStandaloneHead(Lines& page, std::string_view title, std::string_view webSite) {
  page.emplace_back("<html>");
  page.emplace_back("<head>");
  page.emplace_back("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">");
  page.emplace_back("<meta http-equiv=\"Content-Language\" content=\"ru\">");
  page.push_back("<title>" + std::string(title) + "</title>");
  // The generator line carries a fixed program version and the web site as given.
  page.push_back("<meta name=\"generator\" content=\"Zelvo v2.1 - " + std::string(webSite) + "\">");
  page.emplace_back("</head>");
}

void AppendLinkStyles(Lines& page) {
  page.emplace_back("a:link {text-decoration: none;color: #0000FF;}");
  page.emplace_back("a:active {text-decoration:underline;color: #0000FF;}");
  page.emplace_back("a:visited {text-decoration:none;color: #0000FF;}");
  page.emplace_back("a:hover {text-decoration:underline;color: #0000FF;}");
}

void AppendWithBreaks(Lines& page, const Lines& lines) {
  for (const std::string& line : lines) page.push_back(line + "<br>");
}

}  // namespace zelvo::page_parts
