#include "core/library/catalogue/collation.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace zelvo {
namespace {

// Test texts are written in UTF-8 and handed to the code as windows-1251.
std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }
std::vector<std::string> W(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> texts;
  for (const auto text : utf8) texts.push_back(W(text));
  return texts;
}

TEST(CollationTest, SortsCyrillicInAlphabetOrderIgnoringCaseDigitsFirst) {
  // ё shares its primary weight with е, so ёлка comes before Ель as in a dictionary.
  std::vector<std::string> texts = W({"яблоко", "Ёж", "жук", "Ель", "ёлка", "2003", "Антон", "1999", "банан", "Еда"});
  SortTexts(texts);
  EXPECT_EQ(texts, W({"1999", "2003", "Антон", "банан", "Еда", "Ёж", "ёлка", "Ель", "жук", "яблоко"}));
}

TEST(CollationTest, CompareIgnoresCaseButNotLetters) {
  EXPECT_EQ(CollateCompare(W("АРИЯ"), W("ария")), 0);
  EXPECT_EQ(CollateCompare("ABBA", "abba"), 0);
  EXPECT_LT(CollateCompare(W("ель"), W("ёль")), 0);
  EXPECT_LT(CollateCompare("a", "b"), 0);
  EXPECT_GT(CollateCompare(W("я"), W("а")), 0);
}

TEST(CollationTest, SortIsStableForNamesEqualWithoutCase) {
  std::vector<std::string> texts = {"b", "ABBA", "a", "abba", "Abba"};
  SortTexts(texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "ABBA", "abba", "Abba", "b"}));
}

TEST(CollationTest, LocaleComesFromTheEnvironmentUnlessPlainC) {
  struct Case {
    const char* lcAll;
    const char* lcCollate;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ru"},           {"C", "de_DE.UTF-8", nullptr, "ru"},
      {"", "de_DE.UTF-8", "fr_FR", "de_DE"},       {nullptr, nullptr, "uk_UA.UTF-8@euro", "uk_UA"},
      {"POSIX", nullptr, nullptr, "ru"},           {"C.UTF-8", nullptr, nullptr, "ru"},
      {"en_GB", "de_DE", "fr_FR", "en_GB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CollationLocaleFor(c.lcAll, c.lcCollate, c.lang), c.expected) << (c.lcAll ? c.lcAll : "-");
}

TEST(SortedTextListTest, KeepsSortedAndIgnoresNamesHeldInAnotherCase) {
  SortedTextList list;
  EXPECT_TRUE(list.Add("Queen"));
  EXPECT_TRUE(list.Add("ABBA"));
  EXPECT_TRUE(list.Add(W("Ария")));
  EXPECT_FALSE(list.Add("Abba"));
  EXPECT_FALSE(list.Add(W("АРИЯ")));
  EXPECT_TRUE(list.Add(W("Ёлка")));
  EXPECT_TRUE(list.Add(W("Елка")));  // е and ё are different letters
  EXPECT_TRUE(list.Add("10cc"));
  ASSERT_EQ(list.Count(), 6u);
  EXPECT_TRUE(list.Contains("abba"));
  EXPECT_TRUE(list.Contains(W("ария")));
  EXPECT_FALSE(list.Contains("Abb"));

  std::vector<std::string> expected = list.Items();
  SortTexts(expected);
  EXPECT_EQ(list.Items(), expected);
  EXPECT_EQ(list.Items().front(), "10cc");

  EXPECT_TRUE(list.Remove("queen"));
  EXPECT_FALSE(list.Remove("Queen"));
  EXPECT_EQ(list.Count(), 5u);
}

// Assigning a whole list gives what adding its names one by one gives: the same order, the
// first spelling of a name held twice.
TEST(SortedTextListTest, AssignSortsOnceAndKeepsTheFirstSpelling) {
  const std::vector<std::vector<std::string>> lists = {
      {},
      {"Queen", "ABBA", W("Ария"), "Abba", W("АРИЯ"), W("Ёлка"), W("Елка"), "10cc", "queen"},
      {"b", "B", "a", "A", "b"},
  };
  for (const auto& names : lists) {
    SortedTextList added;
    for (const std::string& name : names) added.Add(name);
    SortedTextList assigned;
    assigned.Add("stale");
    assigned.Assign(names);
    EXPECT_EQ(assigned.Items(), added.Items());
  }
}

// 100,000 names in reverse order: inserted one by one into a sorted vector this moved
// billions of names; sorted once it is a plain sort.
TEST(SortedTextListTest, AssignTakesALongReversedList) {
  constexpr int kNames = 100000;
  std::vector<std::string> names;
  for (int i = kNames - 1; i >= 0; --i) names.push_back("Artist " + std::to_string(1000000 + i));
  names.push_back("ARTIST 1000000");  // held already, in another case
  SortedTextList list;
  list.Assign(names);
  ASSERT_EQ(list.Count(), static_cast<size_t>(kNames));
  EXPECT_EQ(list.Items().front(), "Artist 1000000");
  EXPECT_EQ(list.Items().back(), "Artist " + std::to_string(1000000 + kNames - 1));
  EXPECT_TRUE(list.Contains("artist 1050000"));
}

}  // namespace
}  // namespace zelvo
