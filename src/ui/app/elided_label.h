#pragma once
// A one-line label that ends a text too wide for it with an ellipsis instead of cutting
// it off in the middle of a letter. text() keeps the whole text.
#include <QLabel>

namespace zelvo {

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // The text as drawn in the label's present width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelvo
