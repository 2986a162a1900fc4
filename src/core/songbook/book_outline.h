#pragma once
// What a songbook shows about its own order once its pages are known: the lines of the
// contents and the tree of bookmarks (artist, album, text). Texts are windows-1251.
#include <string>
#include <vector>

#include "core/songbook/book_plan.h"

namespace zelvo::songbook {

// Where a text of the book comes from, as the contents and the text's heading name it: the
// album's title or, in a book of search results, "Исполнитель — Альбом".
std::string SourceOf(const BookPlan& plan, const BookItem& item);

struct ContentsLine {
  bool IsHeading = false;
  std::string Title;  // a text's title without its track number
  std::string Album;  // SourceOf the text; empty for a heading
  int Page = 0;       // 1-based page of the book
};

// One line per item of the plan; itemPages[i] is the page item i stands on.
std::vector<ContentsLine> BuildContents(const BookPlan& plan, const std::vector<int>& itemPages);

struct OutlineNode {
  std::string Title;
  int Page = 0;
  std::vector<OutlineNode> Children;
};

// The texts grouped by artist, then by album, as they follow each other in the plan: a
// node for each run of texts of one artist and, inside it, of one album; texts without their
// track numbers. Headings are not bookmarks. A group's page is that of its first text.
std::vector<OutlineNode> BuildOutline(const BookPlan& plan, const std::vector<int>& itemPages);

}  // namespace zelvo::songbook
