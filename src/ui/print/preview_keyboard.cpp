/*
 * Renames the print preview's tool bar commands and makes them usable from the keyboard. Each
 * action is found by its caption as translated in the QPrintPreviewDialog context, renamed, made a
 * Tab stop and bound to shortcuts that click its button. The zoom box, the page number field and
 * the page views then get accessible names and descriptions.
 */
#include "ui/print/preview_keyboard.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "ui/access/accessible_names.h"
#include "ui/access/accessible_roles.h"

namespace zelvo::print {
namespace {

// Keys may be empty; when it is not, the first sequence is shown in the tool tip.
struct Command {
  const char* QtText;  // the preview's own (untranslated) caption, by which its action is found
  const char* Caption;
  QList<QKeySequence> Keys;
};

const QList<Command>& Commands() {
  static const QList<Command> commands{
      {"Print", "Печать", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
      {"Page setup", "Параметры страницы", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}},
      {"Portrait", "Книжная", {}},
      {"Landscape", "Альбомная", {}},
      {"First page", "Первая страница", {QKeySequence(Qt::CTRL | Qt::Key_Home)}},
      {"Previous page", "Предыдущая страница", {QKeySequence(Qt::Key_PageUp)}},
      {"Next page", "Следующая страница", {QKeySequence(Qt::Key_PageDown)}},
      {"Last page", "Последняя страница", {QKeySequence(Qt::CTRL | Qt::Key_End)}},
      {"Zoom in", "Увеличить", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
      {"Zoom out", "Уменьшить", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {"Fit width", "По ширине страницы", {}},
      {"Fit page", "Страница целиком", {}},
      {"Show single page", "Одна страница", {}},
      {"Show facing pages", "Разворот", {}},
      {"Show overview of all pages", "Все страницы", {}},
  };
  return commands;
}

// Compares against the translated caption, so actions are still found when Qt's own translations
// are loaded; returns null for any action not listed.
const Command* CommandOf(const QAction& action) {
  for (const Command& command : Commands()) {
    if (action.text() == QCoreApplication::translate("QPrintPreviewDialog", command.QtText)) return &command;
  }
  return nullptr;
}

}  // namespace

void MakeKeyboardReady(QPrintPreviewDialog& preview) {
  // Only the first tool bar found is changed, and without one the dialog is left as it is.
  auto* bar = preview.findChild<QToolBar*>();
  if (bar == nullptr) return;
  for (QAction* action : bar->actions()) {
    const Command* command = CommandOf(*action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    // Actions not listed, or without a tool button, keep Qt's caption and focus policy.
    if (command == nullptr || button == nullptr) continue;
    action->setText(QString::fromUtf8(command->Caption));
    // Tool bar buttons are no Tab stops by default; here they are the way to some commands.
    button->setFocusPolicy(Qt::TabFocus);
    if (command->Keys.isEmpty()) continue;
    action->setToolTip(action->text() + " (" + command->Keys.first().toString(QKeySequence::NativeText) + ")");
    // The keys click the button: the preview zooms on its buttons' clicks, not on its actions.
    for (const QKeySequence& keys : command->Keys) {
      // Each shortcut is a child of the dialog, so it works wherever the focus is inside it and is
      // deleted along with it.
      QObject::connect(new QShortcut(keys, &preview), &QShortcut::activated, button, &QToolButton::click);
    }
  }
  for (QComboBox* zoom : bar->findChildren<QComboBox*>()) ui::SetAccessibleText(zoom, "Масштаб", "Масштаб страниц в процентах");
  for (QLineEdit* field : bar->findChildren<QLineEdit*>()) {
    // The page number field is the line edit whose parent is not a combo box; this skips the zoom
    // box's own editor.
    if (qobject_cast<QComboBox*>(field->parentWidget()) == nullptr)
      ui::SetAccessibleText(field, "Номер страницы", "Номер показанной страницы; Enter переходит к ней");
  }
  if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
    ui::SetAccessibleText(pages, "Страницы", "Страницы, как их получит принтер");
    // Each graphics view inside the preview and its viewport are named as well, and the view is
    // given the Document role.
    for (QGraphicsView* view : pages->findChildren<QGraphicsView*>()) {
      ui::SetAccessibleRole(view, QAccessible::Document);
      ui::SetAccessibleText(view, "Страницы", "Страницы, как их получит принтер");
      ui::SetAccessibleText(view->viewport(), "Страницы");
    }
  }
}

}  // namespace zelvo::print
