#pragma once
// Draws a songbook on a paged device (a PDF writer or a printer): the title page, the
// contents, the texts under running heads and the alphabetical index. A measuring pass
// first finds the page of every item without drawing, so the contents can name the pages
// the drawing pass then puts the texts on. Texts are read from the archive one at a time:
// of a text, only its title and first line are kept (for the index).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/songbook/book_index.h"
#include "core/songbook/book_plan.h"
#include "core/songbook/print_lines.h"
#include "ui/print/book_style.h"

class QPagedPaintDevice;
class QPainter;

namespace zelvo::print {

// Thrown out of the drawing when the progress callback asks to stop.
class BookCancelled : public std::runtime_error {
 public:
  BookCancelled() : std::runtime_error("the songbook was cancelled") {}
};

// Called after each text of each pass with the texts done and the whole work (both passes);
// false stops the book.
using BookProgress = std::function<bool(int done, int total)>;

class BookDrawer {
 public:
  BookDrawer(const TPAKFile& archive, std::string textKey, const songbook::BookPlan& plan, const BookStyle& style,
             BookProgress progress);

  // Measures the book on `device`, then draws it there with a painter of its own. The page
  // of every item of the plan; nothing when the device cannot be painted on or finished.
  std::optional<std::vector<int>> MeasureAndDraw(QPagedPaintDevice& device);
  // The number of pages of the book, known once it is measured.
  int PageCount() const { return pageCount_; }
  // The first page of the alphabetical index; 0 for a book without one (of one text).
  int IndexPage() const { return indexPage_; }

 private:
  // The page of every item of the plan on this device.
  std::vector<int> Measure(QPagedPaintDevice& device);
  // Draws the book with `painter` active on `device`, the contents naming `itemPages`.
  void Draw(QPagedPaintDevice& device, QPainter& painter, const std::vector<int>& itemPages);
  bool HasFrontMatter() const;
  bool HasIndex() const;
  // The contents' pages; drawn when `painter` is given.
  int Contents(QPagedPaintDevice& device, QPainter* painter, const std::vector<int>& itemPages) const;
  int Index(QPagedPaintDevice& device, QPainter* painter) const;
  void DrawTitlePage(QPagedPaintDevice& device, QPainter& painter) const;
  std::vector<songbook::PrintLine> ReadPrintLines(const songbook::BookItem& item) const;
  std::vector<int> Flow(QPagedPaintDevice& device, QPainter* painter, int firstPage);
  void Step();

  const TPAKFile& archive_;
  std::string textKey_;
  const songbook::BookPlan& plan_;
  BookStyle style_;
  BookProgress progress_;
  int done_ = 0;
  int pageCount_ = 0;
  int contentsPages_ = 0;
  int lastTextPage_ = 0;
  int indexPage_ = 0;
  std::vector<songbook::IndexedText> indexed_;
};

}  // namespace zelvo::print
