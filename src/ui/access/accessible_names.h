#pragma once
// What a screen reader says for a control, given where the control is made. Pictures and
// captions a sighted user reads at a glance need words of their own here.
#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace zelvo::ui {

// The name a screen reader reads for `widget`, and a description when the name alone does
// not say what it does or shows.
void SetAccessibleText(QWidget* widget, const QString& name, const QString& description = {});

// The field a caption stands for: the caption's access key moves the focus there and a screen
// reader reads the caption as the field's name.
void SetBuddy(QLabel* caption, QWidget* field);

// A group's caption that carries a count ("Исполнитель (8):") names the field in it, so that
// the count is read with the field. Call it again whenever the caption changes.
void ReadWithCaption(QWidget* field, const QGroupBox* group);

}  // namespace zelvo::ui
