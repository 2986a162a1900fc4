/*
 * Keeps a browser-style list of reading places with a cursor for Back and Forward, plus a capped,
 * most-recent-first list of texts. It also turns a text reference into a backslash-joined string
 * and parses it back.
 */
#include "core/setlist/reading_history.h"

#include <algorithm>

namespace zelvo::setlist {

void ReadingHistory::Visit(const ReadPlace& place) {
  if (place.Kind == PlaceKind::Text) {
    // A revisited text moves to the front rather than appearing twice.
    std::erase_if(recent_, [&place](const TextRef& text) { return SameText(text, place.Text); });
    recent_.insert(recent_.begin(), place.Text);
    if (recent_.size() > kMaxRecentTexts) recent_.resize(kMaxRecentTexts);
  }
  if (!places_.empty() && places_[current_] == place) return;
  // Visiting after going back drops the forward entries: with A B C and the cursor on A, visiting
  // D leaves A D.
  if (!places_.empty()) places_.resize(current_ + 1);
  places_.push_back(place);
  if (places_.size() > kMaxHistory) places_.erase(places_.begin());
  current_ = places_.size() - 1;
}

std::optional<ReadPlace> ReadingHistory::Back() {
  if (!CanGoBack()) return std::nullopt;
  return places_[--current_];
}

std::optional<ReadPlace> ReadingHistory::Forward() {
  if (!CanGoForward()) return std::nullopt;
  return places_[++current_];
}

void ReadingHistory::SetRecentTexts(std::vector<TextRef> texts) {
  if (texts.size() > kMaxRecentTexts) texts.resize(kMaxRecentTexts);
  recent_ = std::move(texts);
}

std::string RecentTextValue(const TextRef& text) { return text.Artist + "\\" + text.Album + "\\" + text.Track; }

std::optional<TextRef> RecentTextFromValue(std::string_view value) {
  const std::size_t first = value.find('\\');
  const std::size_t second = first == std::string_view::npos ? first : value.find('\\', first + 1);
  // Exactly two separators are required: "A\B\C" gives {A, B, C}, while "A\B" and "A\B\C\D" give
  // nothing.
  if (second == std::string_view::npos || value.find('\\', second + 1) != std::string_view::npos) return std::nullopt;
  TextRef text{std::string(value.substr(0, first)), std::string(value.substr(first + 1, second - first - 1)),
               std::string(value.substr(second + 1))};
  if (text.Artist.empty() || text.Album.empty() || text.Track.empty()) return std::nullopt;
  return text;
}

}  // namespace zelvo::setlist
