#pragma once
// Pictures and texts that act on a click are reached by the keyboard as buttons are.
#include <QList>

class QKeyEvent;
class QWidget;

namespace zelvo::ui {

// Space and Enter press a focused button; they click these controls the same way.
bool IsClickKey(const QKeyEvent& event);

// The style's focus frame around `widget`, drawn after the widget's own painting while it
// has the focus, so that the focus is always visible.
void PaintFocusFrame(QWidget& widget);

// A long row of such controls is one stop for Tab, at its first control; the arrow keys then
// move between them, as between the buttons of a radio group.
void JoinForArrowKeys(const QList<QWidget*>& controls);

}  // namespace zelvo::ui
