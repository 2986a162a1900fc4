#pragma once
// The n-grams the phrase index keeps: three consecutive letters of a case-free letters-only
// form, each letter as a 6-bit code, so a trigram is a number below kTrigramSpace.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelvo::search {

inline constexpr std::size_t kTrigramLength = 3;
inline constexpr std::uint32_t kTrigramSpace = 1u << 18;

// Every trigram of `form` (a case-free letters-only form), in order, repeats included.
std::vector<std::uint32_t> Trigrams(std::string_view form);

// Calls visit(trigram) for every trigram of `form`, in order, repeats included.
template <typename Visit>
void ForEachTrigram(std::string_view form, Visit&& visit);

// For each byte, the 6-bit code of the letter of the case-free form (never 0 for one).
const std::array<std::uint8_t, 256>& LetterCodes();

template <typename Visit>
void ForEachTrigram(std::string_view form, Visit&& visit) {
  if (form.size() < kTrigramLength) return;
  const std::array<std::uint8_t, 256>& code = LetterCodes();
  const auto* letters = reinterpret_cast<const unsigned char*>(form.data());
  std::uint32_t gram = (std::uint32_t{code[letters[0]]} << 6) | code[letters[1]];
  for (std::size_t at = 2; at < form.size(); ++at) {
    gram = ((gram << 6) | code[letters[at]]) & (kTrigramSpace - 1);
    visit(gram);
  }
}

}  // namespace zelvo::search
