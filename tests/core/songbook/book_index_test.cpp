#include "core/songbook/book_index.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace zelvo::songbook {
namespace {

std::string W(const char* utf8) { return Utf8ToCp1251(utf8); }

// "text@page", first lines marked with "~".
std::vector<std::string> Show(const std::vector<IndexEntry>& entries) {
  std::vector<std::string> shown;
  for (const IndexEntry& entry : entries)
    shown.push_back((entry.IsFirstLine ? "~" : "") + Cp1251ToUtf8(entry.Text) + "@" + std::to_string(entry.Page));
  return shown;
}

// Russian order, ё as е, letter case and leading marks not deciding; a first line that
// reads as the title is left out; the first line's closing comma is not shown.
TEST(BookIndexTest, TitlesAndFirstLinesInRussianOrder) {
  const std::vector<IndexedText> texts = {
      {W("Ёлочка"), W("В лесу родилась ёлочка,"), 3},
      {W("«Яблоко»"), W("Катится яблочко"), 4},
      {W("елка"), W(""), 5},
      {W("Жаворонок"), W("Жаворонок:"), 6},
      {W("Арбат"), W("Ах, Арбат, мой Арбат"), 7},
      {W("Зима"), W("Ёж идёт"), 8},
  };
  EXPECT_EQ(Show(BuildIndex(texts)),
            (std::vector<std::string>{"Арбат@7", "~Ах, Арбат, мой Арбат@7", "~В лесу родилась ёлочка@3", "~Ёж идёт@8",
                                      "елка@5", "Ёлочка@3", "Жаворонок@6", "Зима@8", "~Катится яблочко@4",
                                      "«Яблоко»@4"}));
}

TEST(BookIndexTest, SortKeyFoldsCaseYoAndMarks) {
  EXPECT_EQ(IndexSortKey(W("— «Ёлка», ЗИМА!")), W("елка зима"));
  EXPECT_EQ(IndexSortKey(W("...")), "");
  // The same text on two pages stays twice; twice on one page, once.
  const std::vector<IndexedText> texts = {{W("Песня"), "", 3}, {W("Песня"), "", 9}, {W("Песня"), "", 3}};
  EXPECT_EQ(Show(BuildIndex(texts)), (std::vector<std::string>{"Песня@3", "Песня@9"}));
}

}  // namespace
}  // namespace zelvo::songbook
