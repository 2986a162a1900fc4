#pragma once
// What a keyboard and screen-reader user meets in a window, read through Qt's accessibility
// interfaces: the controls Tab stops at, in order, and the names a screen reader says.
#include <QString>
#include <QStringList>

class QWidget;

namespace zelvo::test {

// The name a screen reader says for the control: its accessible name, or what Qt reads
// for it (a button's caption, a field's label).
QString SpokenName(QWidget* control);

// The controls of `window` that Tab can stop at now (shown, enabled, taking the focus by Tab).
QList<QWidget*> KeyboardControls(QWidget* window);

// "objectName: problem" for every control of `window` that Tab reaches and whose role or
// Russian name is missing. Empty when all are read well.
QStringList UnnamedControls(QWidget* window);

// Presses Tab from `first` until the focus comes back to it (or 80 presses; at most 10 in one control, the links of a page) and names the
// controls it visits, `first` included. Ends with "(застряло)" when the focus got stuck.
QStringList TabWalk(QWidget* first);

// Shows `window` and waits until it is the active window.
bool ShowActive(QWidget* window);

}  // namespace zelvo::test
