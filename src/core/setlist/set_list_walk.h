#pragma once
// A set list against the open library: which of its texts the library holds (found without
// regard to letter case, as every name of the library), and the walk from one text of the
// list to the next or previous one it holds. A text the library lacks keeps its place in
// the list; it is passed over, and readable again once an update brings it back.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/setlist/set_list.h"

namespace zelvo::setlist {

// For each text of the list, whether the library holds it.
std::vector<bool> TextsInLibrary(const TPAKFile& library, const SetList& list);

// The text as the library names it (its letter case may differ from the list's); nothing
// when the library does not hold it.
std::optional<TextRef> NamesInLibrary(const TPAKFile& library, const TextRef& text);

// The text of the list after (`direction` +1) or before (-1) `current` that the library
// holds; nothing past either end.
std::optional<std::size_t> NextReadable(const std::vector<bool>& inLibrary, std::size_t current, int direction);

// The first text of the list from `start` on that is `text`; nothing when none is.
std::optional<std::size_t> PlaceOf(const SetList& list, const TextRef& text, std::size_t start = 0);

}  // namespace zelvo::setlist
