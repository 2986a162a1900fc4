/*
 * Lays out a table page by page. The constructor measures the font and column widths on the device
 * and draws the caption. Add wraps one row, starts a new page when the row does not fit below rows
 * already there, and draws it when there is a painter. Finish closes the last page and counts the
 * pages. With a null painter the same arithmetic runs and only page_ and y_ change, so measuring
 * and drawing arrive at the same page count.
 */
#include "ui/print/table_pages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "ui/print/page_flow.h"
#include "ui/print/text_wrap.h"

namespace zelvo::print {

TablePages::TablePages(QPagedPaintDevice& device, QPainter* painter, const BookStyle& style, int firstPage,
                       const QString& caption, double sourceShare)
    : device_(device), painter_(painter), style_(style), page_(firstPage), firstPage_(firstPage) {
  const QFontMetricsF metrics(PageFlow::BookFont(style), &device);
  const double width = device.width();
  lineHeight_ = metrics.height();
  bottom_ = PageFlow::BodyHeight(device, style);
  // Room for a page number of five digits, and a space of a wide letter between columns.
  numberWidth_ = metrics.horizontalAdvance(QStringLiteral("00000"));
  spacing_ = metrics.horizontalAdvance(QStringLiteral("M"));
  sourceWidth_ = sourceShare > 0 ? width * sourceShare : 0;
  // The title gets what the number, the source column and the spacings leave. For example, width
  // 1000, number 60, spacing 12 and share 0.3 leave 1000 − 60 − 12 − (300 + 12) = 616.
  titleWidth_ = width - numberWidth_ - spacing_ - (sourceWidth_ > 0 ? sourceWidth_ + spacing_ : 0);

  const auto heading = WrapText(caption, PageFlow::TitleFont(style), &device, width, Qt::AlignHCenter);
  if (painter_) {
    painter_->setPen(style_.Name);
    heading->draw(painter_, QPointF(0, 0));
  }
  // One blank line separates the caption from the first row.
  y_ = HeightOf(*heading) + lineHeight_;
}

void TablePages::BreakPage() {
  if (painter_) {
    PageFlow::DrawFooter(*painter_, device_, style_, page_);
    device_.newPage();
  }
  ++page_;
  y_ = 0;
}

void TablePages::Add(const TableRow& row) {
  const QFont font = PageFlow::BookFont(style_, 0, row.Bold, row.Italic);
  const auto title = WrapText(row.Title, font, &device_, titleWidth_);
  std::unique_ptr<QTextLayout> source;
  if (sourceWidth_ > 0 && !row.Source.isEmpty())
    source = WrapText(row.Source, PageFlow::BookFont(style_), &device_, sourceWidth_);
  const double height = std::max(HeightOf(*title), source ? HeightOf(*source) : 0.0);
  // With y_ > 0, a row taller than a whole page is placed on an empty page rather than breaking
  // pages endlessly.
  if (y_ > 0 && y_ + height > bottom_) BreakPage();
  if (painter_) {
    painter_->setPen(row.Bold ? style_.Name : style_.Text);
    title->draw(painter_, QPointF(0, y_));
    if (source) {
      painter_->setPen(style_.Info);
      source->draw(painter_, QPointF(titleWidth_ + spacing_, y_));
    }
    painter_->setPen(style_.Text);
    // The page number is always drawn in the plain book font, whatever the row's bold or italic.
    painter_->setFont(PageFlow::BookFont(style_));
    painter_->drawText(QRectF(device_.width() - numberWidth_, y_, numberWidth_, lineHeight_), Qt::AlignRight,
                       QString::number(row.Page));
  }
  y_ += height;
}

int TablePages::Finish() {
  if (painter_) PageFlow::DrawFooter(*painter_, device_, style_, page_);
  // A table starting on page 5 and ending on page 7 filled 3 pages.
  return page_ - firstPage_ + 1;
}

}  // namespace zelvo::print
