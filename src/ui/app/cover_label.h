#pragma once
// The album cover thumbnail: a picture drawn at its natural size from the top left
// corner, clipped to the control, that reports a click while it is enabled.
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
};

}  // namespace zelvo
