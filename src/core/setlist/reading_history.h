#pragma once
// What the user has read, as a browser keeps it: the places visited in order with a current
// one to go back and forward from, and the last texts read, newest first, kept between runs.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/setlist/set_list.h"

namespace zelvo::setlist {

enum class PlaceKind { Text, ArtistPage, LibraryPage };

struct ReadPlace {
  PlaceKind Kind = PlaceKind::Text;
  TextRef Text;  // the artist alone for an artist's page; nothing for the library's page
  bool operator==(const ReadPlace&) const = default;
};

inline constexpr std::size_t kMaxHistory = 500;
inline constexpr std::size_t kMaxRecentTexts = 20;

class ReadingHistory {
 public:
  // A place shown by the user's choice: the places ahead of the current one are dropped, as
  // a browser does. The place in view again (a page shown anew) adds nothing.
  void Visit(const ReadPlace& place);
  // The place before or after the current one, now current; nothing at either end.
  std::optional<ReadPlace> Back();
  std::optional<ReadPlace> Forward();
  bool CanGoBack() const { return current_ > 0; }
  bool CanGoForward() const { return current_ + 1 < places_.size(); }

  // The last texts read, newest first, each once.
  const std::vector<TextRef>& RecentTexts() const { return recent_; }
  void SetRecentTexts(std::vector<TextRef> texts);

 private:
  std::vector<ReadPlace> places_;
  std::size_t current_ = 0;
  std::vector<TextRef> recent_;
};

// A recent text as kept in the settings: "Artist\Album\Track", as a list file's line
// (windows-1251); nothing for a value that is no such line.
std::string RecentTextValue(const TextRef& text);
std::optional<TextRef> RecentTextFromValue(std::string_view value);

}  // namespace zelvo::setlist
