/*
 * Builds the copy and select-all menu of a read-only text edit. Both actions call the edit's own
 * copy and selectAll. Before each showing, aboutToShow runs MenuPopup, so Copy is enabled only
 * while the edit's cursor holds a selection.
 */
#include "ui/windows/read_only_text_menu.h"

#include <QAction>
#include <QPlainTextEdit>

#include "ui/access/context_menu.h"
#include "ui/resources/resources.h"

namespace zelvo {

ReadOnlyTextMenu::ReadOnlyTextMenu(QPlainTextEdit* text, QWidget* parent) : QMenu(parent), text_(text) {
  Copy = addAction(ui::MenuIcon(ui::kIconCopy), QStringLiteral("&Копировать"));
  Copy->setShortcut(QKeySequence::Copy);
  SelectAll = addAction(QStringLiteral("&Выделить все"));
  SelectAll->setShortcut(QKeySequence::SelectAll);
  // The text edit handles the keys itself; the shortcuts here are only shown in the menu.
  Copy->setShortcutContext(Qt::WidgetShortcut);
  // With WidgetShortcut set on the menu's actions, the shortcuts do not fire while the text edit
  // has focus.
  SelectAll->setShortcutContext(Qt::WidgetShortcut);

  connect(this, &QMenu::aboutToShow, this, &ReadOnlyTextMenu::MenuPopup);
  connect(Copy, &QAction::triggered, this, &ReadOnlyTextMenu::CopyClick);
  connect(SelectAll, &QAction::triggered, this, &ReadOnlyTextMenu::SelectAllClick);

  // Installs this menu as the text edit's context menu.
  ui::SetContextMenu(text_, this);
}

void ReadOnlyTextMenu::MenuPopup() { Copy->setEnabled(text_->textCursor().hasSelection()); }

void ReadOnlyTextMenu::CopyClick() { text_->copy(); }

void ReadOnlyTextMenu::SelectAllClick() { text_->selectAll(); }

}  // namespace zelvo
