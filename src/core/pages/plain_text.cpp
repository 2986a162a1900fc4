/*
 * Writes a track's lines as plain text, skipping every line IsMarkerLine accepts and ending each
 * kept line with CR LF.
 */
#include "core/pages/plain_text.h"

#include "core/library/catalogue/track_text.h"

namespace zelvo {

std::string BuildTrackPlainText(const Lines& trackLines) {
  std::string text;
  for (const std::string& line : trackLines) {
    if (IsMarkerLine(line)) continue;
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace zelvo
