#pragma once
// The album cover thumbnail: a picture drawn at its natural size from the top left
// corner, clipped to the control, that reports a click while it is enabled. The keyboard
// reaches it too: Space or Enter is its click, and a focus frame shows where the focus is.
#include <QLabel>

namespace zelvo {

class CoverLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CoverLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelvo
