/*
 * Narrows the catalogue in one pass, either to names beginning with an ASCII digit or to names
 * beginning with the filter after byte upper-casing. It keeps the indices of the matching rows and
 * sums their text counts.
 */
#include "core/library/catalogue/artist_filter.h"

#include <charconv>

#include "core/library/archive/upper_bytes.h"

namespace zelvo {
namespace {

bool BeginsWithDigit(std::string_view name) { return !name.empty() && name.front() >= '0' && name.front() <= '9'; }

std::int64_t TextCountOf(const tlist& record) {
  std::int64_t count = 0;
  const char* end = record.Count.data() + record.Count.size();
  // A Count that is not all digits, such as "12a", adds 0 to the total.
  if (std::from_chars(record.Count.data(), end, count).ptr != end) return 0;
  return count;
}

}  // namespace

ArtistSelection FilterArtists(const std::vector<tlist>& chain, std::string_view filter) {
  ArtistSelection selection;
  // Only the exact text "0-9" switches to the digit test, so it is never used as a prefix.
  const bool digits = filter == kDigitsFilter;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const std::string_view name = chain[i].Artist;
    const bool qualifies = digits ? BeginsWithDigit(name) : archive_text::StartsWithUpper(name, filter);
    if (!qualifies) continue;
    selection.Rows.push_back(static_cast<std::int32_t>(i));
    selection.Texts += TextCountOf(chain[i]);
  }
  return selection;
}

}  // namespace zelvo
