#pragma once
// Pieces that several page templates share. Every page is a list of lines in
// windows-1251; texts pass into it unescaped, so markup in them stays markup.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/colour_text.h"
#include "core/text/lines.h"

namespace zelvo::page_parts {

// The font size plus `delta` in decimal. 64-bit, so no stored size can overflow.
std::string SizeText(std::int32_t fontSize, int delta = 0);

// "<font style=\"font-size:" + size + "pt\" color=\"#" + colour + "\" face=\"" + face + "\">"
std::string FontOpen(std::string_view sizeText, TColor color, std::string_view face);

// The head of a page that stands on its own as a file: from "<html>" to "</head>",
// with the given title and the generator line naming the web site.
void AppendStandaloneHead(Lines& page, std::string_view title, std::string_view webSite);

// The four link rules of the artist and library style sheets.
void AppendLinkStyles(Lines& page);

// Lines of an information entry, each followed by "<br>".
void AppendWithBreaks(Lines& page, const Lines& lines);

}  // namespace zelvo::page_parts
