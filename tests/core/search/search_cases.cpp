/*
 * Builds the shared table of search edge cases and turns any one case into a library's archive
 * entries. The table is built once, and every caller gets the same vector. A case's library holds
 * a version entry and then one track per text, in table order, all under one artist and album, so
 * the indices in hits name tracks in walk order.
 */
#include "search_cases.h"

#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"

namespace zelvo::test {

using search::SearchMode;

// The table is a function-local static built on the first call; the reference returned stays valid
// for the rest of the run.
const std::vector<SearchCase>& SearchCases() {
  static const std::vector<SearchCase> cases = {
      // Title search: UpperText folding of a-z and а-я only.
      {"latin query in capitals, box cleared", SearchMode::Title, {"love me do", "Yesterday"}, "LOVE", false, {0}},
      {"latin query in capitals, box checked", SearchMode::Title, {"love me do", "Yesterday"}, "LOVE", true, {}},
      {"cyrillic folds without the box", SearchMode::Title, {"Песня о тревожной молодости", "Ветер"}, "ПЕСНЯ", false, {0}},
      {"cyrillic case counts with the box", SearchMode::Title, {"Песня о тревожной молодости"}, "ПЕСНЯ", true, {}},
      {"ё and Ё are not folded in titles", SearchMode::Title, {"ЁЛКА", "ёлка", "елка"}, "ёлка", false, {1}},
      {"е does not find ё in titles", SearchMode::Title, {"Ёжик", "ёжик"}, "еж", false, {}},
      {"query longer than the name", SearchMode::Title, {"Дом"}, "Домик", false, {}},
      {"query inside a name", SearchMode::Title, {"01. Зимний вечер", "02. Зимняя дорога"}, "ИМНИ", false, {0}},
      // Phrase search: letters only, Ё/ё as е, then UpperText unless the box is checked.
      {"ё phrase finds Ё ё Е е without the box", SearchMode::Phrase, {"Ёлка", "ёлка", "Елка", "елка", "палка"}, "ёлка",
       false, {0, 1, 2, 3}},
      {"ё phrase with the box: Ё ё е but not Е", SearchMode::Phrase, {"Ёлка", "ёлка", "Елка", "елка"}, "ёлка", true,
       {0, 1, 3}},
      {"words across lines, punctuation and digits", SearchMode::Phrase,
       {"Мороз и солнце;\r\n— день чудесный!", "Мороз и солнце\r\n12. День", "солнце ночь день"}, "солнце день", false,
       {0, 1}},
      {"digits and punctuation alone find nothing", SearchMode::Phrase, {"1, 2, 3!", "Раз, два"}, "1, 2, 3!", false, {}},
      {"markup letters count", SearchMode::Phrase,
       {"[title]\r\nЗимний вечер\r\n[/title]\r\n[info]\r\n[/info]\r\n\r\nБуря мглою", "Буря мглою небо кроет"}, "title",
       false, {0}},
      {"latin letters fold without the box", SearchMode::Phrase, {"Hello, World", "hello world", "HELL O WORLD"}, "HELLO world",
       false, {0, 1, 2}},
      {"latin letters keep case with the box", SearchMode::Phrase, {"Hello, World", "hello world"}, "hello world", true,
       {1}},
      {"a phrase across the end of a line", SearchMode::Phrase, {"Буря мглою\r\nнебо кроет", "Буря мглою"}, "мглоюнебо",
       false, {0}},
  };
  return cases;
}

std::string CaseTrackName(const SearchCase& searchCase, int index) {
  // index must lie within texts; a title case names each track after its text, and a phrase case
  // names them t0, t1, and so on.
  if (searchCase.mode == SearchMode::Title) return searchCase.texts[static_cast<std::size_t>(index)];
  return "t" + std::to_string(index);
}

std::vector<ArchiveEntry> CaseLibrary(const SearchCase& searchCase, const std::string& key) {
  std::vector<ArchiveEntry> entries{{"version", "2.1"}};
  for (int i = 0; i < static_cast<int>(searchCase.texts.size()); ++i) {
    // Every track of a title case gets the same fixed text, so only the names decide the title
    // search; a phrase case's text is converted to windows-1251.
    const std::string text = searchCase.mode == SearchMode::Phrase
                                 ? Utf8ToCp1251(searchCase.texts[static_cast<std::size_t>(i)])
                                 : "[title]\r\nx\r\n[/title]\r\n";
    // Names are converted to windows-1251 here; each text gets a line end before it is scrambled
    // with the given key.
    entries.push_back({TrackEntryName(Utf8ToCp1251(kCaseArtist), Utf8ToCp1251(kCaseAlbum),
                                      Utf8ToCp1251(CaseTrackName(searchCase, i))),
                       ScrambleText(text + "\r\n", key, false)});
  }
  return entries;
}

}  // namespace zelvo::test
