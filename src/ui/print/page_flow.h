#pragma once
// Puts texts on pages as a printed songbook sets them: each text's body is a column centred
// on the page, its title centred above it; a stanza of up to kWholeStanza lines is never
// split, a longer one only with at least kLinesOnEachSide lines on each side; a title is
// never parted from its first stanza (a title too tall to share a page with it keeps its
// first two lines). Pages may carry a running head; every page the flow
// ends gets its number in the footer. The same flow measures (no painter: only the page
// numbers come out) and draws, so the numbers of a measuring pass equal the drawn pages.
// Only the lines of about one page are laid out at a time: a text of any length costs the
// memory of its page, not of its length.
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
  static constexpr int kWholeStanza = 8;
  static constexpr int kLinesOnEachSide = 2;

  // `device` gives the metrics and the page size, and makes new pages when `painter` (on
  // it) is given. `pageNumber` is the number of the page the flow begins on. With
  // `runningHeads` every page keeps room at its top for the running head.
  PageFlow(QPagedPaintDevice& device, QPainter* painter, const BookStyle& style, int pageNumber,
           bool runningHeads = false);
  ~PageFlow();
  PageFlow(const PageFlow&) = delete;
  PageFlow& operator=(const PageFlow&) = delete;

  // The running head of every page begun from now on.
  void SetRunningHead(const QString& head);
  // A section heading: placed with the next text, on the page of its title.
  void AddHeading(const QString& heading);
  // Places a text: on a new page or, when texts follow each other, below the last one, one
  // line apart; a text that fits on a page is not split when texts follow each other.
  // Returns the page of its title.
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
  // A text's title: visibly larger than its body.
  static QFont TitleFont(const BookStyle& style);

 private:
  struct Block;
  Block MakeBlock(const songbook::PrintLine& line, double left) const;
  Block MakeHeading(const QString& heading) const;
  double Remaining() const { return bodyHeight_ - y_; }
  bool PageEmpty() const { return y_ <= 0; }
  void BreakPage();
  void BeginPage();
  int Place(const Block& block);
  double HeadingsHeight() const;
  double ColumnLeft(const std::vector<songbook::PrintLine>& lines) const;
  double HeightOf(const std::vector<songbook::PrintLine>& lines, size_t begin, size_t end, double left,
                  double limit) const;
  // A stanza kept whole goes to the next page when it does not fit on this one; any other
  // is split with at least kLinesOnEachSide lines on each side.
  void PlaceStanza(const std::vector<songbook::PrintLine>& lines, size_t begin, size_t end, double left,
                   bool keepWhole);

  QPagedPaintDevice& device_;
  QPainter* painter_;
  BookStyle style_;
  double width_ = 0;
  double bodyHeight_ = 0;
  double top_ = 0;  // the room of the running head
  double y_ = 0;
  int page_ = 1;
  int firstPage_ = 1;
  bool pageBegun_ = false;  // the running head of the page is drawn
  QString runningHead_;
  std::vector<QString> headings_;  // waiting for the next text
};

}  // namespace zelvo::print
