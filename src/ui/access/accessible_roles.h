#pragma once
// What a screen reader takes a control for, where Qt would take it for something else: a
// label that acts on a click is a button or a link a reader can press, and a picture of text
// is that text.
#include <QAccessible>
#include <QString>

class QLabel;
class QWidget;

namespace zelvo::ui {

// `control` reads as `role`; its name is its accessible name, else the text it shows. As a
// button or a link it offers the press action, which emits its clicked() signal soon after,
// as a click does. Call it before the control's name is set: the first reading of a control
// (which setting its name makes) stays Qt's.
void SetAccessibleRole(QWidget* control, QAccessible::Role role);

// A picture that shows text reads as that text.
void ReadAsText(QLabel* picture, const QString& text);

}  // namespace zelvo::ui
