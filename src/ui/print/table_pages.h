#pragma once
// The pages of a book that list its texts with their pages: the contents and the
// alphabetical index. Under a caption on the first page, each row's title (and, in the
// contents, its album) wraps in its own column, never cut, with the page number at the
// right; every page gets its number in the footer. The same flow measures (no painter) and
// draws, and only one row is laid out at a time.
#include <QString>

#include "ui/print/book_style.h"

class QPagedPaintDevice;
class QPainter;

namespace zelvo::print {

struct TableRow {
  QString Title;
  QString Source;  // the second column; empty for none
  int Page = 0;
  bool Bold = false;    // a section heading
  bool Italic = false;  // a first line in the index
};

class TablePages {
 public:
  // The rows go from `firstPage`, the page the device is on. `sourceShare` is the share
  // of the width the second column takes; 0 for a table without one.
  TablePages(QPagedPaintDevice& device, QPainter* painter, const BookStyle& style, int firstPage,
             const QString& caption, double sourceShare);

  void Add(const TableRow& row);
  // Ends the last page (its footer). Returns the number of pages the table filled.
  int Finish();

 private:
  void BreakPage();

  QPagedPaintDevice& device_;
  QPainter* painter_;
  BookStyle style_;
  int page_;
  int firstPage_;
  double y_ = 0;
  double bottom_ = 0;
  double lineHeight_ = 0;
  double numberWidth_ = 0;
  double sourceWidth_ = 0;
  double titleWidth_ = 0;
  double spacing_ = 0;
};

}  // namespace zelvo::print
