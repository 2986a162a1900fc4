#pragma once
// Puts texts on pages: each printed line is wrapped to the page's width and placed below
// the last; a line that does not fit begins a new page, with a page number in the footer
// of every page the flow ends. The same flow measures (no painter: only the page numbers
// come out) and draws, so the numbers of a measuring pass equal the drawn pages.
#include <QFont>
#include <QString>
#include <memory>
#include <vector>

#include "core/songbook/print_lines.h"
#include "ui/print/book_style.h"

class QPagedPaintDevice;
class QPainter;
class QTextLayout;

namespace zelvo::print {

class PageFlow {
 public:
  // `device` gives the metrics and the page size, and makes new pages when `painter` (on
  // it) is given. `pageNumber` is the number of the page the flow begins on.
  PageFlow(QPagedPaintDevice& device, QPainter* painter, const BookStyle& style, int pageNumber);
  ~PageFlow();
  PageFlow(const PageFlow&) = delete;
  PageFlow& operator=(const PageFlow&) = delete;

  // Places a section heading, kept on one page with the beginning of the text after it.
  // Returns the number of its page.
  int AddHeading(const QString& heading);
  // Places a text: on a new page or, when texts follow each other, below the last one,
  // its title kept with its first lines. A page never begins with the last line of a
  // stanza alone where the line before it can go along. Returns the page of its title.
  int AddText(const std::vector<songbook::PrintLine>& lines);
  // Ends the last page (its footer). Returns the number of pages the flow filled.
  int Finish();

  // Each page's own number at the foot of the page; also used by the contents.
  static void DrawFooter(QPainter& painter, const QPagedPaintDevice& device, const BookStyle& style, int page);
  // The height the page leaves to the text above the footer.
  static double BodyHeight(const QPagedPaintDevice& device, const BookStyle& style);
  // The height of a line of the body text.
  static double LineHeight(const QPagedPaintDevice& device, const BookStyle& style);
  // The font of the book's body text in the style's size plus `delta` points.
  static QFont BookFont(const BookStyle& style, double delta = 0, bool bold = false, bool italic = false);

 private:
  struct Block;
  std::vector<Block> LayOut(const std::vector<songbook::PrintLine>& lines) const;
  std::unique_ptr<QTextLayout> Wrap(const QString& text, const QFont& font) const;
  double Remaining() const { return bodyHeight_ - y_; }
  bool PageEmpty() const { return y_ <= 0; }
  void BreakPage();
  void Place(const Block& block);
  double KeptHeight(const std::vector<Block>& blocks) const;

  QPagedPaintDevice& device_;
  QPainter* painter_;
  BookStyle style_;
  double width_ = 0;
  double bodyHeight_ = 0;
  double y_ = 0;
  int page_ = 1;
  int firstPage_ = 1;
  bool headingAbove_ = false;  // the page holds a heading that the next text belongs to
};

}  // namespace zelvo::print
