#pragma once
// Narrowing the artist catalogue to the names that begin with a typed text or a letter.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/app_state.h"

namespace zelvo {

// The filter of the letter panel that stands for every name beginning with a digit.
inline constexpr std::string_view kDigitsFilter = "0-9";

struct ArtistSelection {
  std::vector<std::int32_t> Rows;  // indices into the catalogue, in its order
  std::int64_t Texts = 0;          // the sum of the listed artists' text counts
};

// The records of `chain` (artist catalogue order) whose name begins with `filter`
// (windows-1251) after UpperText of both: letter case matters for no letter a-z or а-я,
// but for every other one (ё and Ё differ). An empty filter keeps every record. The
// filter "0-9" keeps every name that begins with a digit 0-9, wherever it sorts.
ArtistSelection FilterArtists(const std::vector<tlist>& chain, std::string_view filter);

}  // namespace zelvo
