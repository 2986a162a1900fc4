#pragma once
// A text link: underlined, a hand cursor, dark blue, blue while the mouse moves over it.
#include <QColor>
#include <QLabel>

namespace zelvo {

inline const QColor kLinkColour(0, 0, 0x93);
inline const QColor kLinkHoverColour(0, 0, 0xFF);

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(QWidget* parent);

  QColor TextColour() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;  // MouseMove
  void leaveEvent(QEvent* event) override;           // MouseLeave

 private:
  void SetTextColour(const QColor& colour);
};

}  // namespace zelvo
