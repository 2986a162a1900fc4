#pragma once
// The alphabetical index at the end of a songbook: every text's title and its first line,
// each with the page of the text, in Russian alphabetical order. Texts are windows-1251.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::songbook {

// What the index needs of one text of the book.
struct IndexedText {
  std::string Title;
  std::string FirstLine;  // the first verse or refrain line; may be empty
  int Page = 0;
};

struct IndexEntry {
  std::string Text;
  bool IsFirstLine = false;
  int Page = 0;
};

// The key texts are sorted by: letters and digits in lower case, ё as е, runs of other
// characters as one space, and nothing before the first letter or digit (a quotation mark
// or a dash opening a line does not decide its place).
std::string IndexSortKey(std::string_view text);

// The titles and the first lines of the texts in the order of their keys (equal keys by
// the text, then by page); a first line without a comma, semicolon, colon or dash at its
// end. A first line that reads as its text's title is left out, and so is an entry equal
// to another on the same page.
std::vector<IndexEntry> BuildIndex(const std::vector<IndexedText>& texts);

}  // namespace zelvo::songbook
