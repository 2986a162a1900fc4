/*
 * Compares and sorts windows-1251 strings with one ICU collator for the locale taken from the
 * environment. Each string is mapped byte by byte to UTF-16 through a table built once. The
 * collator is opened on the first comparison and then shared. Sorting turns each text into a sort
 * key once and orders the indices by those keys. SortedTextList keeps its items in CollateCompare
 * order: lookups search the equal-collating range and then test for a case-insensitive match.
 */
#include "core/library/catalogue/collation.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "core/text/case_fold.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

// The table index is the byte value 0..255, and each code point is narrowed to one UTF-16 unit.
std::array<UChar, 256> BuildUtf16Table() {
  std::array<UChar, 256> table{};
  for (int byte = 0; byte < 256; ++byte)
    table[byte] = static_cast<UChar>(Cp1251ToCodePoint(static_cast<unsigned char>(byte)));
  return table;
}

// Every windows-1251 byte is one UTF-16 unit, so conversion is a table lookup.
std::u16string ToUtf16(std::string_view cp1251) {
  // Built once, on the first call, even when several threads call at the same time.
  static const std::array<UChar, 256> kTable = BuildUtf16Table();
  std::u16string text(cp1251.size(), u'\0');
  for (size_t i = 0; i < cp1251.size(); ++i) text[i] = kTable[static_cast<unsigned char>(cp1251[i])];
  return text;
}

// One ICU collator at secondary strength: letters and accents count, letter case does not.
// ICU collators may be used from several threads for comparisons.
class TextCollator {
 public:
  // If the locale cannot be opened, a runtime_error carries the ICU error name, and no collator
  // object exists.
  explicit TextCollator(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU collator for '" + locale + "': " + u_errorName(status));
    ucol_setStrength(collator_, UCOL_SECONDARY);
  }
  ~TextCollator() { ucol_close(collator_); }
  TextCollator(const TextCollator&) = delete;
  TextCollator& operator=(const TextCollator&) = delete;

  int Compare(std::string_view a, std::string_view b) const {
    const std::u16string wa = ToUtf16(a);
    const std::u16string wb = ToUtf16(b);
    // ucol_strcoll gives UCOL_LESS, UCOL_EQUAL or UCOL_GREATER, which are -1, 0 and 1.
    return ucol_strcoll(collator_, Units(wa), Length(wa), Units(wb), Length(wb));
  }

  // Byte strings whose plain comparison orders like Compare.
  std::string SortKey(std::string_view text) const {
    const std::u16string wide = ToUtf16(text);
    // The first buffer guesses 4 bytes per unit plus 16, so "abc" gets 28 bytes. ucol_getSortKey
    // returns the length it needs, closing zero included, so a key that does not fit is filled a
    // second time into a buffer of exactly that size.
    std::string key(wide.size() * 4 + 16, '\0');
    int needed = Fill(wide, key);
    if (needed > static_cast<int>(key.size())) {
      key.resize(static_cast<size_t>(needed));
      needed = Fill(wide, key);
    }
    // A result of 0 gives an empty key.
    key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0);  // drop the closing zero
    return key;
  }

 private:
  static const UChar* Units(const std::u16string& s) { return reinterpret_cast<const UChar*>(s.data()); }
  static int32_t Length(const std::u16string& s) { return static_cast<int32_t>(s.size()); }
  int Fill(const std::u16string& wide, std::string& key) const {
    return ucol_getSortKey(collator_, Units(wide), Length(wide), reinterpret_cast<uint8_t*>(key.data()),
                           static_cast<int32_t>(key.size()));
  }

  UCollator* collator_ = nullptr;
};

// The locale is fixed when this first runs. If the constructor throws, the next call tries to
// build the collator again.
const TextCollator& DefaultCollator() {
  static const TextCollator collator(CollationLocale());
  return collator;
}

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string CollationLocaleFor(const char* lcAll, const char* lcCollate, const char* lang) {
  // LC_ALL wins over LC_COLLATE, which wins over LANG, and empty values are skipped. For example,
  // LC_ALL="" and LANG="uk_UA.UTF-8@euro" choose LANG.
  const char* chosen = IsSet(lcAll) ? lcAll : IsSet(lcCollate) ? lcCollate : IsSet(lang) ? lang : nullptr;
  if (chosen == nullptr) return "ru";
  std::string locale(chosen);
  // With neither '.' nor '@', find_first_of gives npos and substr keeps the whole string, so
  // "uk_UA.UTF-8@euro" becomes "uk_UA".
  locale = locale.substr(0, locale.find_first_of(".@"));
  // "C.UTF-8" is cut to "C" here and so also gives "ru".
  if (locale.empty() || locale == "C" || locale == "POSIX") return "ru";
  return locale;
}

const std::string& CollationLocale() {
  // The environment is read once; later changes to these variables have no effect.
  static const std::string locale =
      CollationLocaleFor(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"), std::getenv("LANG"));
  return locale;
}

int CollateCompare(std::string_view a, std::string_view b) { return DefaultCollator().Compare(a, b); }

namespace {

std::vector<std::string> SortKeys(const std::vector<std::string>& texts) {
  const TextCollator& collator = DefaultCollator();
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const auto& text : texts) keys.push_back(collator.SortKey(text));
  return keys;
}

std::vector<size_t> OrderOfKeys(const std::vector<std::string>& keys) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // std::string's operator< compares bytes as unsigned char, as ICU sort keys require. The stable
  // sort keeps names with identical keys in their input order.
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  return order;
}

}  // namespace

std::vector<size_t> SortOrder(const std::vector<std::string>& texts) { return OrderOfKeys(SortKeys(texts)); }

void SortTexts(std::vector<std::string>& texts) {
  std::vector<std::string> sorted;
  sorted.reserve(texts.size());
  // Each text is moved out exactly once, because SortOrder is a permutation of the indices.
  for (const size_t index : SortOrder(texts)) sorted.push_back(std::move(texts[index]));
  texts = std::move(sorted);
}

std::optional<size_t> SortedTextList::Find(std::string_view name) const {
  // Names equal without regard to case also collate equal, so they lie in this range.
  const auto less = [](std::string_view a, std::string_view b) { return CollateCompare(a, b) < 0; };
  // equal_range needs items_ to be sorted by CollateCompare; Add and Assign keep that order.
  const auto [first, last] = std::equal_range(items_.begin(), items_.end(), name, less);
  for (auto it = first; it != last; ++it)
    if (EqualNoCaseCp1251(*it, name)) return static_cast<size_t>(it - items_.begin());
  return std::nullopt;
}

bool SortedTextList::Add(std::string name) {
  if (Find(name)) return false;
  // upper_bound places a new name after the names that collate equal to it, in the same way the
  // stable sort in Assign orders a later name after an earlier one.
  const auto position = std::upper_bound(items_.begin(), items_.end(), name, [](const std::string& a, const std::string& b) {
    return CollateCompare(a, b) < 0;
  });
  items_.insert(position, std::move(name));
  return true;
}

void SortedTextList::Assign(std::vector<std::string> names) {
  const std::vector<std::string> keys = SortKeys(names);
  items_.clear();
  items_.reserve(names.size());
  // Equal keys are adjacent after the sort, so duplicates only have to be searched among the names
  // kept since the current key began. For example, from {"Abba", "x", "ABBA"}, "Abba" and "ABBA"
  // share a key and "ABBA" is dropped as held.
  size_t runStart = 0;  // the first kept name of the run that collates equal to the current one
  const std::string* runKey = nullptr;
  for (const size_t index : OrderOfKeys(keys)) {
    if (runKey == nullptr || *runKey != keys[index]) {
      runStart = items_.size();
      // The pointer stays valid because keys is const and never resized.
      runKey = &keys[index];
    }
    const bool held = std::any_of(items_.begin() + static_cast<std::ptrdiff_t>(runStart), items_.end(),
                                  [&](const std::string& kept) { return EqualNoCaseCp1251(kept, names[index]); });
    // The first spelling in input order is the one kept.
    if (!held) items_.push_back(std::move(names[index]));
  }
}

bool SortedTextList::Remove(std::string_view name) {
  const auto index = Find(name);
  if (!index) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*index));
  return true;
}

bool SortedTextList::Contains(std::string_view name) const { return Find(name).has_value(); }

}  // namespace zelvo
