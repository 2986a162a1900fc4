/*
 * Builds the fixed-size replace question. The constructor places the label and the two buttons at
 * their designed positions, grows the window to the label's measured size, maps the buttons to the
 * Answer results and beeps. showEvent centres the dialog over the owner's window. ConfirmReplace
 * shows the dialog only when the path already exists.
 */
#include "ui/pages/save/exists_file_form.h"

#include <QApplication>
#include <algorithm>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "ui/access/accessible_names.h"

namespace zelvo {
namespace {

// The designed window, drawn for a narrow 8-point font.
constexpr int kDesignedWidth = 250;
constexpr int kDesignedHeight = 95;
constexpr int kLabelLeft = 40;
constexpr int kButtonTop = 54;
constexpr int kGapAboveButtons = 12;

}  // namespace

TExistsFileForm::TExistsFileForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Сообщение"));
  Label1 = new QLabel(QStringLiteral("Файл уже существует. Заменить?"), this);
  Label1->move(kLabelLeft, 16);
  // adjustSize makes the label as large as its text needs in the current font; FitToQuestion
  // measures the result, so it must run after this.
  Label1->adjustSize();
  Button1 = new QPushButton(QStringLiteral("Да"), this);
  Button1->setGeometry(45, kButtonTop, 75, 25);
  Button2 = new QPushButton(QStringLiteral("Нет"), this);
  Button2->setGeometry(133, kButtonTop, 75, 25);
  ui::SetAccessibleText(this, windowTitle(), Label1->text());
  ui::SetAccessibleText(Button1, QStringLiteral("Да"), QStringLiteral("Заменить файл"));
  ui::SetAccessibleText(Button2, QStringLiteral("Нет"), QStringLiteral("Не заменять файл"));
  FitToQuestion();
  connect(Button1, &QPushButton::clicked, this, [this] { done(AnswerYes); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(AnswerNo); });
  FormCreate();
}

// With a wider or larger font than the designed one the window grows, so that the
// question is never cut; the buttons stay centred below it.
void TExistsFileForm::FitToQuestion() {
  // Example: a label 200 wide at x 40 needs 40 + 200 + 40 = 280 pixels, 30 more than designed, so
  // the window grows to 280 and each button moves right by 15, keeping the pair centred.
  const int extraWidth = std::max(0, Label1->x() + Label1->width() + kLabelLeft - kDesignedWidth);
  // The buttons must start kGapAboveButtons below the label. A label 20 tall at y 16 ends at 36,
  // and 36 + 12 = 48 is below 54, so the height stays at 95.
  const int extraHeight = std::max(0, Label1->y() + Label1->height() + kGapAboveButtons - kButtonTop);
  for (QPushButton* button : {Button1, Button2}) button->move(button->x() + extraWidth / 2, button->y() + extraHeight);
  setFixedSize(kDesignedWidth + extraWidth, kDesignedHeight + extraHeight);
}

void TExistsFileForm::FormCreate() { QApplication::beep(); }

void TExistsFileForm::showEvent(QShowEvent* event) {
  if (const QWidget* owner = parentWidget()) {
    const QRect ownerFrame = owner->window()->frameGeometry();
    // The dialog is centred on the owner's top-level frame, not on the owner itself, whose
    // geometry would be relative to its parent.
    move(ownerFrame.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}

bool ConfirmReplace(QWidget* owner, const QString& path) {
  // A missing file needs no question, so no dialog is built and no beep sounds.
  if (!QFileInfo::exists(path)) return true;
  TExistsFileForm form(owner);
  return form.exec() == TExistsFileForm::AnswerYes;
}

}  // namespace zelvo
