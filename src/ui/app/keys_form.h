#pragma once
// The window "Клавиши": every key of the program in one list, what it does beside it.
#include <QDialog>
#include <QString>
#include <vector>

class QTreeWidget;
class QPushButton;

namespace zelvo {

struct KeyRow {
  QString Keys;    // as the menus show them, "Ctrl+F"
  QString Action;  // what the keys do
};

class TKeysForm : public QDialog {
  Q_OBJECT

 public:
  TKeysForm(const std::vector<KeyRow>& rows, QWidget* parent);

  QTreeWidget* KeyList = nullptr;
  QPushButton* CloseBt = nullptr;

 private:
  void FitList(int rowCount);
};

}  // namespace zelvo
