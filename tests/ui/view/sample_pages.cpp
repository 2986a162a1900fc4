/*
 * Builds the three sample pages (a track, the library and an artist) as windows-1251 HTML, with
 * the colours, face and size taken from a FontTP. Each builder collects a Lines list of page lines
 * and returns JoinLines of it. The head lines are fixed literals, the page's text goes into the
 * body, and the caller's strings must already be windows-1251 because no builder converts them.
 * Only the literal Cyrillic in the track page's title goes through Cp.
 */
#include "sample_pages.h"

#include "core/text/colour_text.h"
#include "core/text/cp1251.h"

namespace zelvo::test {
namespace {

const char* const kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// Opens a font tag that sets the point size, the colour as '#' followed by ColorToText, and the
// face. The matching "</font>" is written by the caller.
std::string FontOpen(int size, TColor color, const std::string& face) {
  return "<font style=\"font-size:" + std::to_string(size) + "pt\" color=\"#" + ColorToText(color) +
         "\" face=\"" + face + "\">";
}

}  // namespace

// Each role gets a colour of its own, so a page part drawn in another part's colour shows up as a
// wrong colour.
FontTP SampleFont() {
  FontTP font;
  font.FontName = "DejaVu Serif";
  font.FontSize = 10;
  font.ColorName = MakeColor(0xFF, 0, 0);
  font.ColorInfo = MakeColor(0, 0xAA, 0);
  font.ColorText = MakeColor(0, 0, 0x80);
  font.ColorRefrain = MakeColor(0x3C, 0x20, 0xD9);
  return font;
}

// The literal must be UTF-8. The result is the windows-1251 byte string that the page builders
// expect.
std::string Cp(const char* utf8) { return Utf8ToCp1251(utf8); }

std::string TrackPage(const TrackText& track, const FontTP& font) {
  const int size = font.FontSize;
  // The title line opens the name font and a bold run and leaves both open, so the branch below
  // decides how they close.
  Lines page = {"<html>", "<head>",
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">",
                "<meta http-equiv=\"Content-Language\" content=\"ru\">",
                "<title>" + Cp("Исполнитель - ") + track.Title + "</title>",
                "<meta name=\"generator\" content=\"Zelvo v2.1 - http://zelvo.example\">", "</head>",
                FontOpen(size, font.ColorName, font.FontName) + "<b>" + track.Title + "<br>"};
  // With no info lines, only the bold run is closed, and the body font is opened inside the
  // still-open name font.
  if (track.Info.empty()) {
    page.push_back("</b>");
  } else {
    // The info block is one point smaller than the page, so FontSize 10 gives 9pt. Only the first
    // info line carries the italic opening, and the later lines just add "<br>".
    page.push_back("</b></font>" + FontOpen(size - 1, font.ColorInfo, font.FontName) + "<i>" +
                   track.Info.front() + "<br>");
    for (std::size_t i = 1; i < track.Info.size(); ++i) page.push_back(track.Info[i] + "<br>");
  }
  page.push_back("</i></font>" + FontOpen(size, font.ColorText, font.FontName) + "<br>");
  // Body lines are copied as they are, so any markup in them reaches the page.
  for (const std::string& line : track.Body) {
    // Only a whole line equal to "[pr]" or "[/pr]" counts as a marker. A line that merely contains
    // one is copied as text with "<br>".
    if (line == "[pr]") {
      // A refrain opens italic text in the refrain colour. The "[/pr]" line closes both, so each
      // "[pr]" needs its own "[/pr]" for the tags to nest.
      page.push_back("<i><font color=\"#" + ColorToText(font.ColorRefrain) + "\">");
    } else if (line == "[/pr]") {
      page.push_back("</i></font>");
    } else {
      page.push_back(line + "<br>");
    }
  }
  page.push_back("</font>");
  page.push_back("</html>");
  return JoinLines(page);
}

std::string LibraryPage(const Lines& info, const FontTP& font) {
  // The size is kept as text because it is spliced into CSS rules.
  const std::string size = std::to_string(font.FontSize);
  // The style sheet gives the body, td and th the text colour. Style_1 is two points larger than
  // the page and bold in the name colour, so FontSize 10 gives 12pt. Style_2 is bold in the info
  // colour, and every link state is blue.
  Lines page = {
      std::string("<html xmlns=\"") + kXhtmlNamespace + "\">", "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">",
      "<meta http-equiv=\"Content-Language\" content=\"ru\">", "</head>", "<style type=\"text/css\">", "<!--",
      "body,td,th {font-family: " + font.FontName + "; font-size: " + size +
          "pt; color: " + ColorToText(font.ColorText) + "}",
      "a:link {text-decoration: none;color: #0000FF;}", "a:active {text-decoration:underline;color: #0000FF;}",
      "a:visited {text-decoration:none;color: #0000FF;}", "a:hover {text-decoration:underline;color: #0000FF;}",
      ".Style_1 {font-size: " + std::to_string(font.FontSize + 2) + "pt; font-weight: bold; color: " +
          ColorToText(font.ColorName) + ";}",
      ".Style_2 {color: " + ColorToText(font.ColorInfo) + "; font-weight: bold;}", "-->", "</style>", "<body>"};
  // The info lines are placed in the body verbatim, without "<br>", so they carry their own
  // markup.
  page.insert(page.end(), info.begin(), info.end());
  page.push_back("</body>");
  page.push_back("</html>");
  return JoinLines(page);
}

std::string ArtistPage(const Lines& info, const FontTP& font, const std::string& tempPath) {
  // Unlike the library page, this page spells each rule over several lines and defines the heading
  // and info classes. These have the page's own size, with heading bold and info italic.
  const std::string size = std::to_string(font.FontSize);
  Lines page = {std::string("<html xmlns=\"") + kXhtmlNamespace + "\">", "<head>",
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\" />",
                "<style type=\"text/css\">", "<!--", "body,td,th {", "\tfont-family: " + font.FontName + ";",
                "\tfont-size: " + size + "pt;", "\tcolor: " + ColorToText(font.ColorText) + ";", "}",
                ".heading {", "\tfont-family: " + font.FontName + ";", "\tfont-size: " + size + "pt;",
                "\tcolor: " + ColorToText(font.ColorName) + ";", "\tfont-weight: bold;", "}", ".info {",
                "\tfont-family: " + font.FontName + ";", "\tfont-size: " + size + "pt;", "\tfont-style: italic;",
                "\tcolor: " + ColorToText(font.ColorInfo) + ";", "}",
                "a:link {text-decoration: none;color: #0000FF;}",
                "a:active {text-decoration:underline;color: #0000FF;}",
                "a:visited {text-decoration:none;color: #0000FF;}",
                "a:hover {text-decoration:underline;color: #0000FF;}", "-->", "</style>", "</head>", "<body>"};
  // Picture sources are made absolute by inserting tempPath right after the first src=" of each
  // line. tempPath is glued on as given, so it needs its own trailing separator, as in "dir/" with
  // "zelvo_img.jpg" giving "dir/zelvo_img.jpg".
  const std::string marker = "<img src=\"";
  // The line is taken by value so that the insert changes the page's copy and leaves info
  // untouched.
  for (std::string line : info) {
    const auto at = line.find(marker);
    if (at != std::string::npos) line.insert(at + marker.size(), tempPath);
    page.push_back(line);
  }
  page.push_back("</body>");
  page.push_back("</html>");
  return JoinLines(page);
}

}  // namespace zelvo::test
