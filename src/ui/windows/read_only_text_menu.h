#pragma once
// The popup menu of a read-only text: "Копировать" (Ctrl+C, enabled only while some text
// is selected) and "Выделить все" (Ctrl+A).
#include <QMenu>

class QAction;
class QPlainTextEdit;

namespace zelvo {

class ReadOnlyTextMenu : public QMenu {
  Q_OBJECT
 public:
  // Becomes the text's context menu.
  ReadOnlyTextMenu(QPlainTextEdit* text, QWidget* parent);

  QAction* Copy = nullptr;
  QAction* SelectAll = nullptr;

  // Run before the menu shows: enables "Копировать" exactly when a selection exists.
  void MenuPopup();
  void CopyClick();
  void SelectAllClick();

 private:
  QPlainTextEdit* text_;
};

}  // namespace zelvo
