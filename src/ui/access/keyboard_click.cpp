#include "ui/access/keyboard_click.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace zelvo::ui {
namespace {

// Moves the focus along the row on the arrow keys; owned by the row's first control.
class ArrowKeys : public QObject {
 public:
  explicit ArrowKeys(const QList<QWidget*>& controls) : QObject(controls.first()), controls_(controls) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int step = Step(static_cast<QKeyEvent*>(event)->key());
    const qsizetype at = controls_.indexOf(static_cast<QWidget*>(watched));
    if (step == 0 || at < 0) return false;
    const qsizetype next = (at + step + controls_.size()) % controls_.size();
    controls_[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  static int Step(int key) {
    if (key == Qt::Key_Right || key == Qt::Key_Down) return 1;
    if (key == Qt::Key_Left || key == Qt::Key_Up) return -1;
    return 0;
  }

  QList<QWidget*> controls_;
};

}  // namespace

bool IsClickKey(const QKeyEvent& event) {
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void PaintFocusFrame(QWidget& widget) {
  if (!widget.hasFocus()) return;
  QStylePainter painter(&widget);
  QStyleOptionFocusRect frame;
  frame.initFrom(&widget);
  frame.rect = widget.rect().adjusted(1, 1, -1, -1);
  // Styles draw the frame only once the keyboard has moved the focus; a window that opens
  // with the focus on such a control shows it from the start.
  frame.state |= QStyle::State_KeyboardFocusChange;
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void JoinForArrowKeys(const QList<QWidget*>& controls) {
  if (controls.isEmpty()) return;
  auto* keys = new ArrowKeys(controls);
  for (QWidget* control : controls) {
    control->setFocusPolicy(control == controls.first() ? Qt::StrongFocus : Qt::ClickFocus);
    control->installEventFilter(keys);
  }
}

}  // namespace zelvo::ui
