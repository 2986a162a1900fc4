/*
 * Links a shown page to the core's letter matching. PositionalCp1251 turns each UTF-16 unit into
 * one windows-1251 byte through a lookup table that is built once, so positions stay aligned.
 * PagePhraseFinder keeps the page's letter map and rebuilds it only when the page number or the
 * case setting changes.
 */
#include "ui/pages/view/text_find.h"

#include <QTextDocument>
#include <array>
#include <memory>

#include "core/search/search_text.h"
#include "core/text/cp1251.h"

namespace zelvo::ui {
namespace {

// The windows-1251 byte of each character of the basic plane, 0 for what the code page lacks.
const std::array<char, 0x10000>& BytesOfCharacters() {
  static const auto table = [] {
    auto bytes = std::make_unique<std::array<char, 0x10000>>();
    bytes->fill(0);
    for (int byte = 1; byte < 256; ++byte) {
      const char32_t character = Cp1251ToCodePoint(static_cast<unsigned char>(byte));
      // Characters outside the basic plane get no slot in the table.
      if (character < 0x10000) (*bytes)[character] = static_cast<char>(byte);
    }
    return bytes;
  }();
  return *table;
}

}  // namespace

std::string PositionalCp1251(const QString& text) {
  const std::array<char, 0x10000>& bytes = BytesOfCharacters();
  std::string result(static_cast<std::size_t>(text.size()), '\0');
  for (qsizetype at = 0; at < text.size(); ++at) result[static_cast<std::size_t>(at)] = bytes[text[at].unicode()];
  return result;
}

std::vector<search::TextSpan> PagePhraseFinder::Find(const QTextDocument& page, int pageNumber, const QString& phrase,
                                                      bool caseSensitive) {
  if (pageNumber != pageNumber_ || caseSensitive != caseSensitive_) {
    letters_ = search::MapLetters(PositionalCp1251(page.toRawText()), caseSensitive);
    pageNumber_ = pageNumber;
    caseSensitive_ = caseSensitive;
  }
  // The phrase is converted again on every call; only the page's map is reused.
  return search::FindLetterSpans(letters_, search::LettersForm(PositionalCp1251(phrase), caseSensitive));
}

}  // namespace zelvo::ui
