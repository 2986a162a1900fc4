/*
 * Builds the two HTML pages made from an artist's information lines and returns each as one joined
 * string. The text-view page writes its own head with three class rules in the user's font, adds
 * the shared link styles, and points each picture reference at the temporary folder. The
 * standalone page takes its head from page_parts and wraps the lines in a font tag with breaks.
 */
#include "core/pages/artist_page.h"

#include <initializer_list>

#include "core/pages/page_parts.h"

namespace zelvo {
namespace {

constexpr std::string_view kImageSource = "<img src=\"";

std::string WithPictureFolder(std::string line, std::string_view tempPath) {
  const auto found = line.find(kImageSource);
  // Only the first occurrence in a line is changed. Example: `<img src="zelvo_img.jpg">` with
  // tempPath "/tmp/z/" becomes `<img src="/tmp/z/zelvo_img.jpg">`.
  if (found != std::string::npos) line.insert(found + kImageSource.size(), tempPath);
  return line;
}

// selector {, the font family and size, then the rule's own properties, }.
void AppendClassRule(Lines& page, std::string_view selector, const FontTP& font, std::string_view size,
                     std::initializer_list<std::string> properties) {
  page.push_back(std::string(selector) + " {");
  page.push_back("\tfont-family: " + font.FontName + ";");
  page.push_back("\tfont-size: " + std::string(size) + "pt;");
  // Each property gets its tab and closing semicolon here, so callers pass bare properties.
  for (const std::string& property : properties) page.push_back("\t" + property + ";");
  page.emplace_back("}");
}

std::string ColorProperty(TColor color) { return "color: " + ColorToText(color); }

}  // namespace

std::string BuildArtistPage(const Lines& info, const FontTP& font, std::string_view tempPath) {
  // The size text is made once and shared by all three rules.
  const std::string size = page_parts::SizeText(font.FontSize);
  Lines page;
  page.emplace_back("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
  page.emplace_back("<head>");
  page.emplace_back("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\" />");
  page.emplace_back("<style type=\"text/css\">");
  page.emplace_back("<!--");
  // The body text uses ColorText, the heading uses ColorName in bold, and the info lines use
  // ColorInfo in italic.
  AppendClassRule(page, "body,td,th", font, size, {ColorProperty(font.ColorText)});
  AppendClassRule(page, ".heading", font, size, {ColorProperty(font.ColorName), "font-weight: bold"});
  AppendClassRule(page, ".info", font, size, {"font-style: italic", ColorProperty(font.ColorInfo)});
  page_parts::AppendLinkStyles(page);
  page.emplace_back("-->");
  page.emplace_back("</style>");
  page.emplace_back("</head>");
  page.emplace_back("<body>");
  // Information lines are otherwise copied unchanged, markup included.
  for (const std::string& line : info) page.push_back(WithPictureFolder(line, tempPath));
  page.emplace_back("</body>");
  page.emplace_back("</html>");
  return JoinLines(page);
}

std::string BuildArtistInfoPage(const Lines& info, std::string_view artist, const FontTP& font,
                                std::string_view webSite) {
  Lines page;
  page_parts::AppendStandaloneHead(page, artist, webSite);
  page.push_back("</font>" + page_parts::FontOpen(page_parts::SizeText(font.FontSize), font.ColorText, font.FontName));
  // Unlike the text-view page, picture references are not pointed at the temporary folder here.
  page_parts::AppendWithBreaks(page, info);
  page.emplace_back("</font>");
  page.emplace_back("</html>");
  return JoinLines(page);
}

}  // namespace zelvo
