/*
 * Builds the songbook index: a title entry for each text, plus a first-line entry unless that line
 * is empty or has the same key as the title. All entries are sorted by IndexSortKey, and exact
 * duplicates are dropped.
 */
#include "core/songbook/book_index.h"

#include <algorithm>
#include <tuple>

#include "core/text/case_fold.h"

namespace zelvo::songbook {
namespace {

constexpr char kSmallYo = '\xB8';  // ё in windows-1251
constexpr char kSmallYe = '\xE5';  // е

bool IsLetterOrDigit(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // After LowerCp1251, only a–z, 0–9, the bytes from 0xE0 up (small а–я) and ё count; every other
  // byte separates words.
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || byte >= 0xE0 || c == kSmallYo;
}

// A first line as an index shows it: without the comma, colon or the like that ties it to
// the next line.
std::string WithoutTrailingPunctuation(std::string text) {
  while (!text.empty() && std::string_view(" ,;:-\x97").find(text.back()) != std::string_view::npos) text.pop_back();
  return text;
}

}  // namespace

std::string IndexSortKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  // A space is owed only once the key has begun, and it is written only before the next letter or
  // digit, so no space leads or trails: "— ёлка, да!" gives "елка да".
  bool separated = false;
  for (const char original : text) {
    const char c = LowerCp1251(original);
    if (!IsLetterOrDigit(c)) {
      separated = !key.empty();
      continue;
    }
    if (separated) key += ' ';
    separated = false;
    key += c == kSmallYo ? kSmallYe : c;
  }
  return key;
}

std::vector<IndexEntry> BuildIndex(const std::vector<IndexedText>& texts) {
  struct Keyed {
    std::string Key;
    IndexEntry Entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(2 * texts.size());
  for (const IndexedText& text : texts) {
    std::string titleKey = IndexSortKey(text.Title);
    std::string lineKey = IndexSortKey(text.FirstLine);
    const bool lineAsTitle = text.FirstLine.empty() || lineKey == titleKey;
    keyed.push_back({std::move(titleKey), {text.Title, false, text.Page}});
    if (!lineAsTitle) keyed.push_back({std::move(lineKey), {WithoutTrailingPunctuation(text.FirstLine), true, text.Page}});
  }
  // Ties go by text, then by page; unique drops only entries equal in key, text and page, whether
  // each is a title or a first line.
  const auto order = [](const Keyed& k) { return std::tie(k.Key, k.Entry.Text, k.Entry.Page); };
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) { return order(a) < order(b); });
  keyed.erase(std::unique(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) { return order(a) == order(b); }),
              keyed.end());
  std::vector<IndexEntry> entries;
  entries.reserve(keyed.size());
  for (Keyed& k : keyed) entries.push_back(std::move(k.Entry));
  return entries;
}

}  // namespace zelvo::songbook
