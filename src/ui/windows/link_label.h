#pragma once
// A text that acts as a link: underlined, navy, a hand cursor, blue while the mouse is over
// it; it reports clicks. A text too wide for the label ends in an ellipsis.
#include <QColor>
#include <QLabel>
#include <QString>

namespace zelvo {

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  static inline const QColor kNormalColour{0, 0, 128};  // navy
  static inline const QColor kHoverColour{0, 0, 255};   // blue

  LinkLabel(const QString& caption, QWidget* parent);

  // The whole caption, whatever the label shows of it.
  const QString& Caption() const { return caption_; }
  QColor TextColour() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetTextColour(const QColor& colour);

  QString caption_;
};

}  // namespace zelvo
