#pragma once
// Sorting of windows-1251 names without regard to case, in the user's locale (Russian by
// default): Cyrillic in alphabet order with ё beside е, digits before letters.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// <0, 0, >0 like strcmp, ignoring case.
int CollateCompare(std::string_view a, std::string_view b);

// Sorts in place with CollateCompare; equal names keep their order.
void SortTexts(std::vector<std::string>& texts);

// A list that keeps itself sorted (CollateCompare) and ignores the addition of a name it
// already holds, compared without regard to case. Holds the hidden artists.
class SortedTextList {
 public:
  bool Add(std::string name);  // false when already held
  bool Remove(std::string_view name);
  bool Contains(std::string_view name) const;
  void Clear() { items_.clear(); }
  const std::vector<std::string>& Items() const { return items_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<std::string> items_;
};

}  // namespace zelvo
