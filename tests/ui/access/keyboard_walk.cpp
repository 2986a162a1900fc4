/*
 * Reads a window the way a keyboard and screen-reader user meets it, through Qt's accessibility
 * interfaces. KeyboardControls picks the widgets Tab can stop at, and SpokenName gives the name
 * each one exposes. UnnamedControls checks those controls for a real role and a Cyrillic name, and
 * TabWalk presses Tab through the focus chain, collecting names. TabWalk reads the focus from the
 * window's focusWidget, so the window is first shown and activated with ShowActive.
 */
#include "keyboard_walk.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace zelvo::test {
namespace {

// True when at least one character is Cyrillic; an empty name gives false, so a control without a
// name is reported.
bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// A part of a compound control that the control speaks for: the field of a combo box.
bool IsInnerPart(const QWidget* widget) {
  // The line edit inside an editable combo box has the combo as its parent; it is skipped so that
  // the pair counts once.
  return qobject_cast<const QComboBox*>(widget->parentWidget()) != nullptr;
}

// Tab stops at the links of a page, each selected in turn, before it leaves the view.
bool OnALink(QWidget* control) {
  // A QTextBrowser keeps the focus while Tab moves a selection from link to link; a selection in
  // its cursor marks such a stop inside it.
  const auto* page = qobject_cast<QTextBrowser*>(control);
  return page != nullptr && page->textCursor().hasSelection();
}

// Bounds the walk, so that a focus cycle that never returns to the start still ends, as stuck.
constexpr int kMostTabPresses = 80;
constexpr int kMostStopsInside = 10;

}  // namespace

QString SpokenName(QWidget* control) {
  // An explicitly set accessible name always wins.
  if (!control->accessibleName().isEmpty()) return control->accessibleName();
  // A tab bar speaks for its tab control.
  if (auto* tabs = qobject_cast<QTabWidget*>(control->parentWidget()); tabs != nullptr && qobject_cast<QTabBar*>(control))
    return tabs->accessibleName();
  // No accessible interface gives an empty name.
  QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(control);
  return readable == nullptr ? QString() : readable->text(QAccessible::Name);
}

QList<QWidget*> KeyboardControls(QWidget* window) {
  QList<QWidget*> controls;
  // findChildren is recursive, so nested widgets count; a widget with a focus proxy is skipped
  // because the proxy takes the focus in its place.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->isVisibleTo(window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
        widget->focusProxy() == nullptr && !IsInnerPart(widget))
      controls << widget;
  }
  return controls;
}

QStringList UnnamedControls(QWidget* window) {
  QStringList problems;
  for (QWidget* control : KeyboardControls(window)) {
    const QString who = control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName();
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(control);
    // Client is the generic role and counts as no role.
    if (readable == nullptr || readable->role() == QAccessible::NoRole || readable->role() == QAccessible::Client)
      problems << who + ": нет роли";
    const QString name = SpokenName(control);
    if (!HasCyrillic(name)) problems << who + ": имя \"" + name + "\"";
  }
  return problems;
}

QStringList TabWalk(QWidget* first) {
  first->setFocus(Qt::TabFocusReason);
  QStringList visited{SpokenName(first)};
  QWidget* at = first;
  int pressesInside = 0;  // a text view's links are stops inside it
  for (int press = 0; press < kMostTabPresses; ++press) {
    // The key goes to the control that has the focus, as a user's key would; the window's
    // focusWidget then shows where the focus moved.
    QTest::keyClick(at, Qt::Key_Tab);
    QWidget* next = first->window()->focusWidget();
    // Focus staying on a text view with a link selected is a stop inside it: up to ten such
    // presses in a row continue without recording a name.
    if (next == at && OnALink(at) && ++pressesInside <= kMostStopsInside) continue;
    if (next == first) return visited;
    // No focus at all, or focus stuck on one control that is not on a link (or is past its ten
    // link stops), ends the walk as stuck.
    if (next == nullptr || next == at) break;
    pressesInside = 0;
    visited << SpokenName(next);
    at = next;
  }
  // Reached after a break and also when all 80 presses are used up without coming back to `first`.
  visited << "(застряло)";
  return visited;
}

bool ShowActive(QWidget* window) {
  window->show();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

}  // namespace zelvo::test
