/*
 * MapLetters folds each byte and keeps the letters with their positions in the text.
 * FindLetterSpans searches those letters and turns each hit back into a text span. FindPhraseSpans
 * chains the two for one phrase, folding text and phrase alike.
 */
#include "core/search/letter_map.h"

#include <algorithm>
#include <functional>

#include "core/search/search_text.h"

namespace zelvo::search {

LetterMap MapLetters(std::string_view text, bool caseSensitive) {
  const LetterTable& fold = LetterFold(caseSensitive);
  // Bytes past kMaxMappedText are ignored, so every position fits in 32 bits.
  text = text.substr(0, std::min(text.size(), kMaxMappedText));
  LetterMap map;
  map.letters.reserve(text.size());
  map.positions.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (const unsigned char letter = fold[static_cast<unsigned char>(text[at])]) {
      map.letters.push_back(static_cast<char>(letter));
      map.positions.push_back(static_cast<std::uint32_t>(at));
    }
  }
  return map;
}

std::vector<TextSpan> FindLetterSpans(const LetterMap& text, std::string_view phraseForm) {
  std::vector<TextSpan> spans;
  if (phraseForm.empty()) return spans;
  const std::boyer_moore_horspool_searcher searcher(phraseForm.begin(), phraseForm.end());
  auto from = text.letters.begin();
  while (true) {
    const auto found = std::search(from, text.letters.end(), searcher);
    if (found == text.letters.end()) break;
    const auto first = static_cast<std::size_t>(found - text.letters.begin());
    // The span ends one past the byte of the last letter. For example, 'ab' found at letters 4 and
    // 5, whose positions are 10 and 13, gives [10, 14).
    const std::size_t last = first + phraseForm.size() - 1;
    spans.push_back({text.positions[first], std::size_t{text.positions[last]} + 1});
    // Resuming after the whole match keeps places from overlapping: 'aa' in 'aaa' is found once.
    from = found + static_cast<std::ptrdiff_t>(phraseForm.size());
  }
  return spans;
}

std::vector<TextSpan> FindPhraseSpans(std::string_view text, std::string_view phrase, bool caseSensitive) {
  return FindLetterSpans(MapLetters(text, caseSensitive), LettersForm(phrase, caseSensitive));
}

}  // namespace zelvo::search
