#pragma once
// Sorting of windows-1251 names without regard to case, in the user's locale (Russian by
// default): Cyrillic in alphabet order with ё beside е, digits before letters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// <0, 0, >0 like strcmp, ignoring case.
int CollateCompare(std::string_view a, std::string_view b);

// Sorts in place with CollateCompare; equal names keep their order. Each name is turned
// into a collation key once, so long lists sort in O(n log n) byte comparisons.
void SortTexts(std::vector<std::string>& texts);

// The positions of the texts in the order SortTexts would give them.
std::vector<size_t> SortOrder(const std::vector<std::string>& texts);

// The locale the collation follows: the first of LC_ALL, LC_COLLATE and LANG that is set
// and not empty, without its ".encoding" and "@modifier" parts; "ru" when that is "C" or
// "POSIX" (or a "C." variant) or nothing is set. Fixed at the first comparison.
std::string CollationLocaleFor(const char* lcAll, const char* lcCollate, const char* lang);
const std::string& CollationLocale();

// A list that keeps itself sorted (CollateCompare) and ignores the addition of a name it
// already holds, compared without regard to case. Holds the hidden artists.
class SortedTextList {
 public:
  bool Add(std::string name);  // false when already held
  // Replaces the contents by `names` as adding them one by one would, but sorts once: a
  // list of 100,000 names takes O(n log n), not n insertions into the middle.
  void Assign(std::vector<std::string> names);
  bool Remove(std::string_view name);
  bool Contains(std::string_view name) const;
  void Clear() { items_.clear(); }
  const std::vector<std::string>& Items() const { return items_; }
  size_t Count() const { return items_.size(); }

 private:
  // The position of a name held without regard to case, if any.
  std::optional<size_t> Find(std::string_view name) const;

  std::vector<std::string> items_;
};

}  // namespace zelvo
