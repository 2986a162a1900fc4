/*
 * Numbers the letters of the case-free fold once, from 1 up in byte order, so a trigram can pack
 * three 6-bit codes. Trigrams also collects a form's trigrams into a vector.
 */
#include "core/search/index/trigrams.h"

#include <stdexcept>

#include "core/search/search_text.h"

namespace zelvo::search {
namespace {

// Codes 1.. for the bytes the case-free fold yields, in byte order.
std::array<std::uint8_t, 256> MakeLetterCodes() {
  std::array<bool, 256> used{};
  for (const unsigned char letter : LetterFold(false)) used[letter] = letter != 0;
  std::array<std::uint8_t, 256> codes{};
  std::uint8_t next = 1;
  for (std::size_t byte = 0; byte < used.size(); ++byte) {
    if (!used[byte]) continue;
    // Codes must fit in 6 bits with 0 left for bytes that are not letters, so at most 63 letters
    // fit.
    if (next == 64) throw std::logic_error("The letters-only form has more letters than a trigram code holds");
    codes[byte] = next++;
  }
  return codes;
}

}  // namespace

const std::array<std::uint8_t, 256>& LetterCodes() {
  // This is built on first use. A thrown logic_error leaves it unbuilt, so the next call tries
  // again.
  static const std::array<std::uint8_t, 256> codes = MakeLetterCodes();
  return codes;
}

std::vector<std::uint32_t> Trigrams(std::string_view form) {
  std::vector<std::uint32_t> grams;
  ForEachTrigram(form, [&](std::uint32_t gram) { grams.push_back(gram); });
  return grams;
}

}  // namespace zelvo::search
