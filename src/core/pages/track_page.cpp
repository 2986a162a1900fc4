/*
 * Builds a track's HTML page line by line as nested font tags: the title's font with bold, an
 * optional information block in a smaller italic font, then the body in the text colour with
 * refrains in italic coloured fonts. Tags opened in one step are closed at the start of the next,
 * so the steps must run in this order.
 */
#include "core/pages/track_page.h"

#include "core/pages/page_parts.h"

namespace zelvo {
namespace {

using page_parts::FontOpen;
using page_parts::SizeText;

void AppendInformation(Lines& page, const Lines& info, const FontTP& font) {
  if (info.empty()) {
    // With no information lines only the bold is closed, and no smaller font is opened.
    page.emplace_back("</b>");
    return;
  }
  page.push_back("</b></font>" + FontOpen(SizeText(font.FontSize, -1), font.ColorInfo, font.FontName) + "<i>" +
                 info.front() + "<br>");
  // The first information line was written with the opening tags; the rest follow, each with a
  // break.
  for (auto line = info.begin() + 1; line != info.end(); ++line) page.push_back(*line + "<br>");
}

void AppendBody(Lines& page, const Lines& body, const FontTP& font) {
  const std::string refrainOpen = "<i><font color=\"#" + ColorToText(font.ColorRefrain) + "\">";
  for (const std::string& line : body) {
    if (line == "[pr]") {
      page.push_back(refrainOpen);
    } else if (line == "[/pr]") {
      page.emplace_back("</i></font>");
    } else {
      page.push_back(line + "<br>");
    }
  }
}

}  // namespace

std::string BuildTrackPage(const TrackText& track, std::string_view artist, std::string_view trackItem,
                           const FontTP& font, std::string_view webSite) {
  Lines page;
  page_parts::AppendStandaloneHead(page, std::string(artist) + " - " + std::string(trackItem), webSite);
  const std::string size = SizeText(font.FontSize);
  page.push_back(FontOpen(size, font.ColorName, font.FontName) + "<b>" + track.Title + "<br>");
  AppendInformation(page, track.Info, font);
  page.push_back("</i></font>" + FontOpen(size, font.ColorText, font.FontName) + "<br>");
  AppendBody(page, track.Body, font);
  page.emplace_back("</font>");
  page.emplace_back("</html>");
  return JoinLines(page);
}

}  // namespace zelvo
