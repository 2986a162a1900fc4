#pragma once
// "Добавить в подборку": the text in view goes into a list chosen from the user's lists, or
// into a new one named here.
#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zelvo::ui {

class TAddToListForm : public QDialog {
  Q_OBJECT

 public:
  // `names` (windows-1251): the lists to choose from; `chosen`: the one selected first.
  TAddToListForm(const std::vector<std::string>& names, const QString& textShown, int chosen,
                 QWidget* parent = nullptr);

  // After "Добавить": the list chosen, or the new name typed (UTF-8, trimmed).
  int ChosenList() const;
  QString NewName() const;

  QListWidget* Lists = nullptr;
  QLineEdit* NewNameEd = nullptr;
  QPushButton* AddBt = nullptr;
  QPushButton* CancelBt = nullptr;
};

}  // namespace zelvo::ui
