/*
 * Builds two 256-byte fold tables for the letters-only form at compile time, one per case mode.
 * The title and phrase tests derive their strings from these tables and from UpperText, then
 * compare them with a plain substring find.
 */
#include "core/search/search_text.h"

#include "core/library/archive/pak_file.h"
#include "core/library/archive/upper_bytes.h"

namespace zelvo::search {
namespace {

constexpr unsigned char kYoUpper = 0xA8;  // Ё
constexpr unsigned char kYoLower = 0xB8;  // ё
constexpr unsigned char kYeLower = 0xE5;  // е

constexpr bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }

constexpr LetterTable MakeLetterFold(bool caseSensitive) {
  LetterTable table{};
  for (int c = 0; c < 256; ++c) {
    int letter = 0;
    // Ё and ё fold to е before the case step, so in the insensitive table they end up as the
    // upper-cased е, like every other е.
    if (c == kYoUpper || c == kYoLower) {
      letter = kYeLower;
    } else if (IsLetter(c)) {
      letter = c;
    }
    // A zero entry marks a dropped byte, so only kept letters go through the case step.
    if (letter != 0 && !caseSensitive) letter = archive_text::kUpperBytes[static_cast<std::size_t>(letter)];
    table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(letter);
  }
  return table;
}

constexpr LetterTable kFoldSensitive = MakeLetterFold(true);
constexpr LetterTable kFoldInsensitive = MakeLetterFold(false);

}  // namespace

const LetterTable& LetterFold(bool caseSensitive) { return caseSensitive ? kFoldSensitive : kFoldInsensitive; }

std::string TitleForm(std::string_view text, bool caseSensitive) {
  return caseSensitive ? std::string(text) : UpperText(text);
}

std::string LettersForm(std::string_view text, bool caseSensitive) {
  const LetterTable& fold = LetterFold(caseSensitive);
  std::string form;
  form.reserve(text.size());
  for (const char c : text) {
    // Case-insensitive, "Hi, there!" gives "HITHERE": the comma, blank and mark map to zero and
    // are skipped.
    if (const unsigned char letter = fold[static_cast<unsigned char>(c)]) form.push_back(static_cast<char>(letter));
  }
  return form;
}

bool TitleMatches(std::string_view trackName, std::string_view query, bool caseSensitive) {
  return TitleForm(trackName, caseSensitive).find(TitleForm(query, caseSensitive)) != std::string::npos;
}

bool LinesContainForm(const Lines& textLines, std::string_view phraseForm, bool caseSensitive) {
  // An empty form would be found at position 0 of any text, so it is refused here.
  if (phraseForm.empty()) return false;
  // Line ends are dropped by the letters-only form, so the lines need not be joined.
  std::string textForm;
  for (const std::string& line : textLines) textForm += LettersForm(line, caseSensitive);
  return textForm.find(phraseForm) != std::string::npos;
}

bool PhraseMatches(const Lines& textLines, std::string_view phrase, bool caseSensitive) {
  return LinesContainForm(textLines, LettersForm(phrase, caseSensitive), caseSensitive);
}

}  // namespace zelvo::search
