#pragma once
// The phrase search's matching, kept with the way back to the text: the letters-only form
// of a text (see search_text.h) with, for each of its letters, the position in the text it
// came from. A place of a phrase is then a span of the text from its first letter to its
// last, whatever lies between them (blanks, punctuation, line ends, markup).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::search {

struct LetterMap {
  std::string letters;                  // the letters-only form
  std::vector<std::uint32_t> positions;  // positions[i]: where letters[i] stands in the text
};

// Texts longer than this are mapped only up to it: positions are 32-bit.
inline constexpr std::size_t kMaxMappedText = 0x7FFFFFFF;

LetterMap MapLetters(std::string_view text, bool caseSensitive);

// A span of the text: [begin, end).
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

// Every place of `phraseForm` (already in letters-only form, folded the way the map was)
// in the mapped text, first to last, places not overlapping; an empty form has none.
std::vector<TextSpan> FindLetterSpans(const LetterMap& text, std::string_view phraseForm);

// The places of `phrase` in `text`, both windows-1251, matched as the phrase search does.
std::vector<TextSpan> FindPhraseSpans(std::string_view text, std::string_view phrase, bool caseSensitive);

}  // namespace zelvo::search
