#include "ui/pages/view/found_marks.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace zelvo::ui {
namespace {

// The positions in view are found by the layout's hit test at the exposed corners; places a
// little outside them are painted too, for tables and columns whose text does not run top to
// bottom in document order.
constexpr int kPaintedAround = 200;  // characters before and after

constexpr double kOverDarkOpacity = 0.45;

// The first line of the layout that ends after `position` (relative to its block).
int LineAt(const QTextLayout& layout, int position) {
  int low = 0;
  int high = layout.lineCount();
  while (low < high) {
    const int middle = (low + high) / 2;
    const QTextLine line = layout.lineAt(middle);
    if (line.textStart() + line.textLength() <= position) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// Adds the rectangles that the place covers, one per line it lies on, in document pixels.
void AddRectangles(const QTextDocument& document, const search::TextSpan& place, std::vector<QRectF>& rectangles) {
  const auto begin = static_cast<int>(place.begin);
  const auto end = static_cast<int>(place.end);
  for (QTextBlock block = document.findBlock(begin); block.isValid() && block.position() < end; block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || !block.isVisible()) continue;
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    const int from = std::max(begin, block.position()) - block.position();
    const int to = std::min(end, block.position() + block.length() - 1) - block.position();
    for (int index = LineAt(*layout, from); index < layout->lineCount(); ++index) {
      const QTextLine line = layout->lineAt(index);
      if (line.textStart() >= to) break;
      const qreal left = line.cursorToX(std::max(from, line.textStart()));
      const qreal right = line.cursorToX(std::min(to, line.textStart() + line.textLength()));
      rectangles.emplace_back(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left),
                              line.height());
    }
  }
}

}  // namespace

void FoundMarks::Set(std::vector<search::TextSpan> places, int current) {
  places_ = std::move(places);
  current_ = current;
}

void FoundMarks::Paint(QPainter& painter, const QTextDocument& document, QPointF scrolled, const QRect& exposed,
                       bool darkBackground) const {
  if (places_.empty()) return;
  const QAbstractTextDocumentLayout* layout = document.documentLayout();
  const int first = layout->hitTest(scrolled + exposed.topLeft(), Qt::FuzzyHit) - kPaintedAround;
  const int last = layout->hitTest(scrolled + exposed.bottomRight(), Qt::FuzzyHit) + kPaintedAround;
  auto place = std::lower_bound(places_.begin(), places_.end(), static_cast<std::size_t>(std::max(0, first)),
                                [](const search::TextSpan& span, std::size_t at) { return span.end < at; });
  painter.save();
  painter.translate(-scrolled);
  if (darkBackground) {
    painter.setOpacity(kOverDarkOpacity);
  } else {
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  }
  std::vector<QRectF> rectangles;
  for (; place != places_.end() && place->begin <= static_cast<std::size_t>(std::max(0, last)); ++place) {
    rectangles.clear();
    AddRectangles(document, *place, rectangles);
    const QColor& colour = place - places_.begin() == current_ ? kCurrentColour : kPlaceColour;
    for (const QRectF& rectangle : rectangles) painter.fillRect(rectangle, colour);
  }
  painter.restore();
}

}  // namespace zelvo::ui
