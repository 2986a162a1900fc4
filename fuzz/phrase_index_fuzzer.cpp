// Feeds arbitrary bytes to the phrase index reader as an index file, and queries whatever it
// accepts with phrases of every length. Nothing may escape; every candidate a query gives
// must be a text the index covers, in ascending order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/search/index/phrase_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto index = zelvo::search::PhraseIndex::FromBytes(bytes, nullptr, why);
  if (!index) return 0;
  // Case-free letters-only forms: upper-case Latin and Cyrillic letters.
  for (const std::string_view form : {"AB", "ABC", "ABCD", "\xC2\xC5\xD2\xC5\xD0", "QQQQQQQQ", "\xC0\xC0\xC0\xC0"}) {
    const auto candidates = index->Candidates(form);
    if (!candidates) continue;
    for (std::size_t i = 0; i < candidates->size(); ++i) {
      if ((*candidates)[i] >= index->GetHeader().textCount) std::abort();
      if (i > 0 && (*candidates)[i] <= (*candidates)[i - 1]) std::abort();
    }
  }
  return 0;
}
