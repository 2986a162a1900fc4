#include "ui/access/layout_free_access_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/access/keyboard_layouts.h"

// Qt's own way to try a key as a shortcut, the one its test library presses keys through;
// exported by Qt's GUI library without a public header.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace zelvo::ui {
namespace {

bool HasAccessKey(const QList<QAction*>& actions, QChar letter) {
  const int wanted = letter.toUpper().unicode();
  for (const QAction* action : actions) {
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    if (!key.isEmpty() && key[0].key() == wanted) return true;
  }
  return false;
}

class AccessKeysInEitherLayout : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.text().size() != 1) return false;
    const QChar latin = key.text()[0];
    const QChar russian = RussianLetterOnKey(latin);
    if (russian.isNull()) return false;
    const QString typed = latin.isUpper() ? QString(russian.toUpper()) : QString(russian);
    const int code = russian.toUpper().unicode();
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;

    // An open menu, or the menu bar in its keyboard mode, reads its access keys from the typed text.
    if (qobject_cast<QMenu*>(watched) != nullptr || qobject_cast<QMenuBar*>(watched) != nullptr) {
      const auto* menu = static_cast<QWidget*>(watched);
      if ((modifiers & ~(Qt::AltModifier | Qt::ShiftModifier)) != Qt::NoModifier) return false;
      if (HasAccessKey(menu->actions(), latin) || !HasAccessKey(menu->actions(), russian)) return false;
      QKeyEvent twin(QEvent::KeyPress, code, key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                     key.nativeModifiers(), typed, key.isAutoRepeat(), key.count());
      QCoreApplication::sendEvent(watched, &twin);
      return true;
    }
    // Alt with a letter reaches a control only when no shortcut took it: try the Russian one.
    if (modifiers != Qt::AltModifier) return false;
    return qt_sendShortcutOverrideEvent(watched, key.timestamp(), code, key.modifiers(), typed, key.isAutoRepeat(),
                                        static_cast<ushort>(key.count()));
  }
};

}  // namespace

void TakeAccessKeysInEitherLayout(QApplication& application) {
  application.installEventFilter(new AccessKeysInEitherLayout(&application));
}

}  // namespace zelvo::ui
