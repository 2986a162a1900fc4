#pragma once
// What the two searches compare, for windows-1251 text.
//  - Title: the track name and the query, each upper-cased with UpperText (a-z and а-я;
//    ё/Ё and every other byte stay) unless the search is case-sensitive.
//  - Phrase: the letters-only form of the text and of the phrase: only A-Z, a-z and
//    А-я (0xC0-0xFF) kept, Ё and ё turned into е, every other byte (blanks, line ends,
//    digits, punctuation) dropped; then upper-cased with UpperText unless case-sensitive.
// A query matches when its form occurs as a contiguous part of the other form.
#include <array>
#include <string>
#include <string_view>

#include "core/text/lines.h"

namespace zelvo::search {

// For each byte: 0 when the letters-only form drops it, else the byte it becomes.
using LetterTable = std::array<unsigned char, 256>;
const LetterTable& LetterFold(bool caseSensitive);

std::string TitleForm(std::string_view text, bool caseSensitive);
std::string LettersForm(std::string_view text, bool caseSensitive);

// The title test on one track name.
bool TitleMatches(std::string_view trackName, std::string_view query, bool caseSensitive);

// True when the letters-only form of the lines holds `phraseForm` (already in that form).
bool LinesContainForm(const Lines& textLines, std::string_view phraseForm, bool caseSensitive);

// The phrase test on a track's lines (the by-product line already dropped). An empty
// letters-only form of the phrase never matches.
bool PhraseMatches(const Lines& textLines, std::string_view phrase, bool caseSensitive);

}  // namespace zelvo::search
