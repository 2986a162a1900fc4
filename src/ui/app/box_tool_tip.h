#pragma once
// The tooltip of an editable box: its hint while the name in it fits, the whole name when
// the box is too narrow to show it.
#include <QString>

class QComboBox;
class QLineEdit;

namespace zelvo {

// Whether the edit field shows its whole text in its present width, scrolled to the start.
bool ShowsWholeText(const QLineEdit& edit);

// Keeps the box's tooltip following its text: `hint`, or the whole text when it is cut.
void FollowCutTextWithToolTip(QComboBox* box, const QString& hint);

}  // namespace zelvo
