#pragma once
// A one-line label that ends a text too wide for it with an ellipsis instead of cutting
// it off in the middle of a letter. text() keeps the whole text; whenever what is shown is
// less than the value (shortened before, or elided here), the tooltip gives the value whole.
#include <QLabel>

namespace zelvo {

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // Shows `shown` (the value itself, or the value shortened by the caller) for `whole`.
  void SetValue(const QString& shown, const QString& whole);
  void SetValue(const QString& whole) { SetValue(whole, whole); }

  // The text as drawn in the label's present width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateToolTip();

  QString whole_;
};

}  // namespace zelvo
