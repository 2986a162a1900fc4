#include "ui/pages/save/exists_file_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace zelvo {

TExistsFileForm::TExistsFileForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Сообщение"));
  setFixedSize(250, 95);
  Label1 = new QLabel(QStringLiteral("Файл уже существует. Заменить?"), this);
  Label1->move(40, 16);
  Label1->adjustSize();
  Button1 = new QPushButton(QStringLiteral("Да"), this);
  Button1->setGeometry(45, 54, 75, 25);
  Button2 = new QPushButton(QStringLiteral("Нет"), this);
  Button2->setGeometry(133, 54, 75, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { done(AnswerYes); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(AnswerNo); });
  FormCreate();
}

void TExistsFileForm::FormCreate() { QApplication::beep(); }

void TExistsFileForm::showEvent(QShowEvent* event) {
  if (const QWidget* owner = parentWidget()) {
    const QRect ownerFrame = owner->window()->frameGeometry();
    move(ownerFrame.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

bool ConfirmReplace(QWidget* owner, const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  TExistsFileForm form(owner);
  return form.exec() == TExistsFileForm::AnswerYes;
}

}  // namespace zelvo
