/*
 * Builds the settings window's sample page: a style sheet with one link class per text part, each
 * in its own colour and style, and a body of four sample links in windows-1251. Every sample has
 * its own href, so the window can tell which part was clicked. The link rules are written per
 * class so that each link shows its part's colour instead of a link colour.
 */
#include "core/pages/preview_page.h"

#include <array>
#include <string>

#include "core/text/cp1251.h"

namespace zelvo {
namespace {

// The four states of a link class, each with the class's own font style and colour; only
// the active and hover states underline it.
void AppendLinkClass(Lines& page, std::string_view name, std::string_view fontStyle, TColor color) {
  constexpr std::array<std::string_view, 4> kStates{"link", "active", "visited", "hover"};
  const std::string colour = ColorToText(color);
  for (const std::string_view state : kStates) {
    // With only active and hover underlined, the sample reads like plain text until the pointer is
    // on it.
    const bool underlined = state == "active" || state == "hover";
    std::string line = "a." + std::string(name) + ":" + std::string(state) + " {";
    line += fontStyle;
    line += underlined ? "text-decoration: underline; color: " : "text-decoration: none; color: ";
    line += colour + "}";
    page.push_back(std::move(line));
  }
}

}  // namespace

Lines BuildPreviewPage(std::string_view fontName, std::string_view sizeText, const TextColours& colours) {
  Lines page;
  page.emplace_back("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
  page.emplace_back("<head>");
  page.emplace_back("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  page.emplace_back("<style type=\"text/css\">");
  page.emplace_back("<!--");
  page.push_back("body,td,th {font-family: " + std::string(fontName) + "; font-size: " + std::string(sizeText) +
                 "pt; color: " + ColorToText(colours.Text) + ";}");
  AppendLinkClass(page, "heading", "font-weight: bold; ", colours.Name);
  AppendLinkClass(page, "info", "font-style: italic; ", colours.Info);
  // The verses' class uses the same text colour as the body rule above, so that part matches the
  // page's own text.
  AppendLinkClass(page, "text", "", colours.Text);
  AppendLinkClass(page, "refrain", "font-style: italic; ", colours.Refrain);
  page.emplace_back("-->");
  page.emplace_back("</style>");
  page.emplace_back("</head>");
  page.emplace_back("<body>");
  // The sample itself is written here in UTF-8 and stored in the page's windows-1251.
  page.push_back(Utf8ToCp1251("<a href=\"heading_link\" class=\"heading\">Название песни</a><br>"));
  page.push_back(Utf8ToCp1251("<a href=\"info_link\" class=\"info\">Инфо о песне</a><br><br>"));
  // The closing </a> comes after the breaks, so the clickable area covers both verse lines and the
  // blank line.
  page.push_back(Utf8ToCp1251("<a href=\"text_link\" class=\"text\">Текст песни<br>Текст песни<br><br></a>"));
  page.push_back(Utf8ToCp1251("<a href=\"refrain_link\" class=\"refrain\">Припев<br>Припев</a>"));
  page.emplace_back("</body>");
  page.emplace_back("</html>");
  return page;
}

}  // namespace zelvo
