// The phrase matching kept with the way back to the text: the spans it finds, and that it
// finds a place in every text the phrase search finds.
#include <gtest/gtest.h>

#include "core/search/letter_map.h"
#include "core/text/cp1251.h"
#include "search_cases.h"

namespace zelvo::search {
namespace {

struct SpanCase {
  const char* name;
  const char* text;    // UTF-8
  const char* phrase;  // UTF-8
  bool caseSensitive;
  // The spans as the UTF-8 pieces of the text they cover, first to last.
  std::vector<std::string> covered;
};

// The piece of the windows-1251 text a span covers, back in UTF-8.
std::string Covered(std::string_view text, const TextSpan& span) {
  return Cp1251ToUtf8(text.substr(span.begin, span.end - span.begin));
}

TEST(LetterMap, SpansCoverFirstToLastLetter) {
  const std::vector<SpanCase> cases = {
      {"one word", "Буря мглою небо кроет", "мглою", false, {"мглою"}},
      {"across punctuation and a line end", "Мороз и солнце;\r\n— день чудесный!", "солнце день", false,
       {"солнце;\r\n— день"}},
      // In a raw text the letters of markup count, as in the phrase search; a shown page has none.
      {"markup letters count", "Буря <b>мглою</b> небо", "мглоюнебо", false, {}},
      {"across markup with its letters", "Буря <b>мглою</b> небо", "мглою b небо", false, {"мглою</b> небо"}},
      {"ё as е both ways", "Ёлка, елка и ЁЛКА", "ёлка", false, {"Ёлка", "елка", "ЁЛКА"}},
      {"case kept when asked", "Ёлка, елка и ЁЛКА", "елка", true, {"Ёлка", "елка"}},
      {"places do not overlap", "аааа", "аа", false, {"аа", "аа"}},
      {"latin and cyrillic", "Hello, мир! hello МИР", "hello мир", false, {"Hello, мир", "hello МИР"}},
      {"digits are passed over", "раз 1 два 2 три", "раздва", false, {"раз 1 два"}},
      {"no letters in the phrase find nothing", "1, 2, 3!", "1, 2, 3!", false, {}},
      {"empty text", "", "мир", false, {}},
      {"phrase longer than the text", "ми", "мир", false, {}},
  };
  for (const SpanCase& c : cases) {
    const std::string text = Utf8ToCp1251(c.text);
    std::vector<std::string> covered;
    for (const TextSpan& span : FindPhraseSpans(text, Utf8ToCp1251(c.phrase), c.caseSensitive)) {
      covered.push_back(Covered(text, span));
    }
    EXPECT_EQ(covered, c.covered) << c.name;
  }
}

TEST(LetterMap, PositionsPointAtTheLetters) {
  const std::string text = Utf8ToCp1251("a, Б-в!");
  const LetterMap map = MapLetters(text, false);
  EXPECT_EQ(map.letters, Utf8ToCp1251("AБВ"));
  EXPECT_EQ(map.positions, (std::vector<std::uint32_t>{0, 3, 5}));
}

// Whatever the phrase search finds in a text, the text's matching finds a place of it there.
TEST(LetterMap, FindsWhatThePhraseSearchFinds) {
  for (const test::SearchCase& c : test::SearchCases()) {
    if (c.mode != SearchMode::Phrase) continue;
    for (int i = 0; i < static_cast<int>(c.texts.size()); ++i) {
      const bool found = !FindPhraseSpans(Utf8ToCp1251(c.texts[static_cast<std::size_t>(i)]), Utf8ToCp1251(c.query),
                                          c.caseSensitive)
                              .empty();
      const bool hit = std::find(c.hits.begin(), c.hits.end(), i) != c.hits.end();
      EXPECT_EQ(found, hit) << c.name << ", text " << i;
    }
  }
}

}  // namespace
}  // namespace zelvo::search
