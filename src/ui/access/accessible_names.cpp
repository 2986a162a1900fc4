#include "ui/access/accessible_names.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace zelvo::ui {

void SetAccessibleText(QWidget* widget, const QString& name, const QString& description) {
  widget->setAccessibleName(name);
  if (!description.isEmpty()) widget->setAccessibleDescription(description);
  // A tab control is reached through its row of tabs, which speaks for it.
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) tabs->tabBar()->setAccessibleName(name);
  // An editable box reads its text as its own name; the field inside carries the box's name.
  if (auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit() != nullptr) {
    box->lineEdit()->setAccessibleName(name);
    if (!description.isEmpty()) box->lineEdit()->setAccessibleDescription(description);
  }
}

void SetBuddy(QLabel* caption, QWidget* field) {
  caption->setBuddy(field);
  if (field->accessibleName().isEmpty()) SetAccessibleText(field, QString(caption->text()).remove('&'));
}

void ReadWithCaption(QWidget* field, const QGroupBox* group) {
  QString caption = group->title();
  caption.remove('&');
  if (caption.endsWith(':')) caption.chop(1);
  SetAccessibleText(field, caption.trimmed());
}

}  // namespace zelvo::ui
