/*
 * Parses a track's lines with a four-state machine: in the title section the last line that is not
 * "[title]" becomes the title, and "[/title]" moves on. Info lines up to "[/info]" follow, with
 * one trailing empty line dropped, and the one line after "[/info]" is skipped. Every later line
 * goes to the body, which also loses one trailing empty line. If "[/title]" never comes, the title
 * is the last line that is not "[title]", and Info and Body stay empty.
 */
#include "core/library/catalogue/track_text.h"

#include <array>

namespace zelvo {
namespace {

constexpr std::string_view kTitleOpen = "[title]";
constexpr std::string_view kTitleClose = "[/title]";
constexpr std::string_view kInfoOpen = "[info]";
constexpr std::string_view kInfoClose = "[/info]";
constexpr std::array<std::string_view, 6> kMarkers = {kTitleOpen, kTitleClose, kInfoOpen,
                                                      kInfoClose, "[pr]",     "[/pr]"};

// Removes at most one empty last line, so a section that ends in two blank lines keeps one of
// them.
void DropOneTrailingEmptyLine(Lines& lines) {
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
}

}  // namespace

// Compares whole lines exactly: " [pr]" or "[PR]" is not a marker.
bool IsMarkerLine(std::string_view line) {
  for (const auto marker : kMarkers)
    if (line == marker) return true;
  return false;
}

TrackText ParseTrackText(const Lines& lines) {
  enum class State { Title, Info, AfterInfo, Body };
  TrackText text;
  State state = State::Title;
  for (const auto& line : lines) {
    switch (state) {
      case State::Title:
        if (line == kTitleClose)
          state = State::Info;
        else if (line != kTitleOpen)
          text.Title = line;
        break;
      case State::Info:
        if (line == kInfoClose) {
          DropOneTrailingEmptyLine(text.Info);
          state = State::AfterInfo;
        } else if (line != kInfoOpen) {
          text.Info.push_back(line);
        }
        break;
      // This state consumes exactly one line, whatever it holds.
      case State::AfterInfo:  // the separator line after the information is never shown
        state = State::Body;
        break;
      case State::Body:
        text.Body.push_back(line);
        break;
    }
  }
  DropOneTrailingEmptyLine(text.Body);
  return text;
}

}  // namespace zelvo
