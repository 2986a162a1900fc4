#include "ui/app/box_tool_tip.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>

namespace zelvo {

namespace {

// What a line edit keeps beside its text: a margin of 2 pixels on either side and the
// cursor's pixel after the text.
constexpr int kEditTextMargins = 2 * 2;
constexpr int kCursorWidth = 1;

void UpdateToolTip(QComboBox* box, const QString& hint) {
  const QLineEdit* edit = box->lineEdit();
  box->setToolTip(edit == nullptr || ShowsWholeText(*edit) ? hint : edit->text());
}

// Follows the edit field's text and width (the width is known only once the box is laid out).
class ToolTipFollower : public QObject {
 public:
  ToolTipFollower(QComboBox* box, const QString& hint) : QObject(box), box_(box), hint_(hint) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) UpdateToolTip(box_, hint_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QComboBox* box_;
  QString hint_;
};

}  // namespace

bool ShowsWholeText(const QLineEdit& edit) {
  int room = edit.contentsRect().marginsRemoved(edit.textMargins()).width() - kEditTextMargins;
  if (edit.hasFrame()) room -= 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
  return edit.fontMetrics().horizontalAdvance(edit.text()) + kCursorWidth <= room;
}

void FollowCutTextWithToolTip(QComboBox* box, const QString& hint) {
  UpdateToolTip(box, hint);
  if (box->lineEdit() != nullptr) box->lineEdit()->installEventFilter(new ToolTipFollower(box, hint));
  QObject::connect(box, &QComboBox::editTextChanged, box, [box, hint] { UpdateToolTip(box, hint); });
}

}  // namespace zelvo
