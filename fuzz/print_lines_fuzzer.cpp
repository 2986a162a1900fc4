// Feeds arbitrary bytes, as a track's text, to the reading of a text for a printed page:
// the markup of the sections and refrains and the removal of tags and references. Texts
// come from whoever made the library: any bytes must be taken.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/library/catalogue/track_text.h"
#include "core/songbook/print_lines.h"
#include "core/text/lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zelvo::TrackText track = zelvo::ParseTrackText(zelvo::SplitLines(text));
  for (const zelvo::songbook::PrintLine& line : zelvo::songbook::PrintLines(track, "title")) {
    // Dropping markup only ever shortens a line; the fallback title is the one line not from the text.
    if (line.Text.size() > size && line.Text != "title") std::abort();
  }
  return 0;
}
