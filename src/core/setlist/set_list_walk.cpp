/*
 * Matches set-list texts against the library archive by the entry name TrackEntryName builds from
 * their three names; NextReadable walks the flags that TextsInLibrary gives.
 */
#include "core/setlist/set_list_walk.h"

#include "core/library/catalogue/library_layout.h"

namespace zelvo::setlist {

std::vector<bool> TextsInLibrary(const TPAKFile& library, const SetList& list) {
  std::vector<bool> present;
  present.reserve(list.Texts.size());
  for (const TextRef& text : list.Texts) present.push_back(library.HasEntry(TrackEntryName(text.Artist, text.Album, text.Track)));
  return present;
}

std::optional<TextRef> NamesInLibrary(const TPAKFile& library, const TextRef& text) {
  const std::string entry = TrackEntryName(text.Artist, text.Album, text.Track);
  const std::optional<int> index = library.IndexOf(entry);
  if (!index) return std::nullopt;
  const std::string stored = library.Name(*index);
  // The same name but for letter case: the parts keep their lengths.
  const std::size_t prefix = kTextFolderPrefix.size();
  // The stored name is cut at the list's name lengths, with one separator byte between names: with
  // Artist "ab", the album starts at the prefix length plus 3. A stored name of another length
  // returns the list's own names.
  if (stored.size() != entry.size()) return text;
  return TextRef{stored.substr(prefix, text.Artist.size()), stored.substr(prefix + text.Artist.size() + 1, text.Album.size()),
                 stored.substr(prefix + text.Artist.size() + text.Album.size() + 2, text.Track.size())};
}

std::optional<std::size_t> NextReadable(const std::vector<bool>& inLibrary, std::size_t current, int direction) {
  // The bound is tested before each step, so `current` itself is never returned; with flags {true,
  // false, true}, current 0 and direction +1, index 1 is passed over and 2 is returned.
  for (std::size_t at = current; direction > 0 ? at + 1 < inLibrary.size() : at > 0;) {
    at = direction > 0 ? at + 1 : at - 1;
    if (inLibrary[at]) return at;
  }
  return std::nullopt;
}

std::optional<std::size_t> PlaceOf(const SetList& list, const TextRef& text, std::size_t start) {
  for (std::size_t at = start; at < list.Texts.size(); ++at) {
    if (SameText(list.Texts[at], text)) return at;
  }
  return std::nullopt;
}

}  // namespace zelvo::setlist
