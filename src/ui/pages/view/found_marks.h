#pragma once
// The places of a found phrase marked in a text view, as a browser marks found text: every
// place in yellow, the current one in orange. The view paints the marks itself, after its
// text and only over the part being painted: a phrase of one letter may stand ten thousand
// times in a long page, and only the few hundred places in view are measured and painted.
// On a light background the colour multiplies with what lies under it (the background turns
// yellow, dark letters stay dark, whatever background the page gives itself); on a dark one
// it is laid over the text half transparent.
#include <QColor>
#include <QPointF>
#include <QRect>
#include <vector>

#include "core/search/letter_map.h"

class QPainter;
class QTextDocument;

namespace zelvo::ui {

class FoundMarks {
 public:
  static inline const QColor kPlaceColour{255, 255, 0};
  static inline const QColor kCurrentColour{255, 150, 50};

  // The places, in positions of the document shown, first to last; `current` is an index
  // into them, -1 for none.
  void Set(std::vector<search::TextSpan> places, int current);
  const std::vector<search::TextSpan>& Places() const { return places_; }
  int Current() const { return current_; }

  // Paints the marks of the places in `exposed` (viewport pixels); `scrolled` is the point of
  // the document at the viewport's top left.
  void Paint(QPainter& painter, const QTextDocument& document, QPointF scrolled, const QRect& exposed,
             bool darkBackground) const;

 private:
  std::vector<search::TextSpan> places_;
  int current_ = -1;
};

}  // namespace zelvo::ui
