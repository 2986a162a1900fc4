/*
 * Builds the library's welcome page as one joined text: a head whose style sheet comes from the
 * font settings, then the entry's lines copied unchanged as the body.
 */
#include "core/pages/library_page.h"

#include "core/pages/page_parts.h"

namespace zelvo {

std::string BuildLibraryPage(const Lines& info, const FontTP& font) {
  Lines page;
  page.emplace_back("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
  page.emplace_back("<head>");
  page.emplace_back("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">");
  page.emplace_back("<meta http-equiv=\"Content-Language\" content=\"ru\">");
  page.emplace_back("</head>");
  page.emplace_back("<style type=\"text/css\">");
  page.emplace_back("<!--");
  page.push_back("body,td,th {font-family: " + font.FontName + "; font-size: " + page_parts::SizeText(font.FontSize) +
                 "pt; color: " + ColorToText(font.ColorText) + "}");
  page_parts::AppendLinkStyles(page);
  // Style_1 is two points above the body size; e.g. a font size of 12 gives 14pt.
  page.push_back(".Style_1 {font-size: " + page_parts::SizeText(font.FontSize, 2) +
                 "pt; font-weight: bold; color: " + ColorToText(font.ColorName) + ";}");
  page.push_back(".Style_2 {color: " + ColorToText(font.ColorInfo) + "; font-weight: bold;}");
  page.emplace_back("-->");
  page.emplace_back("</style>");
  page.emplace_back("<body>");
  // The info lines go in as they stand, so their markup applies and can use the Style_1 and
  // Style_2 classes defined above.
  page.insert(page.end(), info.begin(), info.end());
  page.emplace_back("</body>");
  page.emplace_back("</html>");
  return JoinLines(page);
}

}  // namespace zelvo
