#pragma once
// The question asked before a file is replaced: "Файл уже существует. Заменить?"
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace zelvo {

class TExistsFileForm : public QDialog {
  Q_OBJECT

 public:
  // Dialog results: closing the window any other way gives no answer (0).
  enum Answer { NoAnswer = 0, AnswerYes = 6, AnswerNo = 7 };

  explicit TExistsFileForm(QWidget* owner);

  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;  // "Да"
  QPushButton* Button2 = nullptr;  // "Нет"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FitToQuestion();
};

// True when no file of that path exists, or when the user answers "Да" in the replace
// dialog shown modally over `owner`; false for "Нет" and for a dialog closed otherwise.
bool ConfirmReplace(QWidget* owner, const QString& path);

}  // namespace zelvo
