#pragma once
// The phrase search's matching over a shown page: the page's characters, one windows-1251
// byte each, go through the core's letters-only matching, and the places it finds come back
// as positions in the page.
#include <QString>
#include <string>
#include <vector>

#include "core/search/letter_map.h"

class QTextDocument;

namespace zelvo::ui {

// One byte per UTF-16 unit of `text`: its windows-1251 byte, or 0 (no letter) for what the
// code page has no byte for. Position i of the result is position i of the text.
std::string PositionalCp1251(const QString& text);

// The places of a phrase in one page. The page's letters are mapped once per page and
// per case setting, so that each letter typed into the find bar costs only the match.
class PagePhraseFinder {
 public:
  // `pageNumber` tells pages apart (TextView::PageNumber); the document's text is read
  // again only for another page or case setting.
  std::vector<search::TextSpan> Find(const QTextDocument& page, int pageNumber, const QString& phrase,
                                     bool caseSensitive);

 private:
  search::LetterMap letters_;
  int pageNumber_ = -1;
  bool caseSensitive_ = false;
};

}  // namespace zelvo::ui
