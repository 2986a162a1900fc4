#pragma once
// A track's text as the paragraphs a printed page shows: the title, the information lines,
// the verses and the refrains, as in the text view. Markup in a line is not printed: its
// tags are dropped and the usual character references turned into their characters.
#include <string>
#include <string_view>
#include <vector>

#include "core/library/catalogue/track_text.h"

namespace zelvo::songbook {

enum class LineRole { Title, Info, Verse, Refrain, Gap };

// A line of the text's body: a verse or a refrain line.
bool IsBodyLine(LineRole role);

struct PrintLine {
  LineRole Role = LineRole::Verse;
  std::string Text;         // windows-1251, without markup
  bool EndsStanza = false;  // a verse or refrain line that a gap or the end follows
};

// The title (or `fallbackTitle` when the text has none), the information lines, then the
// body: one gap before it, refrain lines between "[pr]" and "[/pr]", empty lines as gaps.
std::vector<PrintLine> PrintLines(const TrackText& track, std::string_view fallbackTitle);

// A line of the text without its tags; &amp; &lt; &gt; &quot; &#39; and &nbsp; become
// characters. A "<" that no ">" closes is kept as it stands.
std::string WithoutMarkup(std::string_view line);

}  // namespace zelvo::songbook
