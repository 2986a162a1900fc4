/*
 * Shows the program's messages as modal QMessageBoxes with the program's look, and turns system
 * error numbers into text through SystemErrorText.
 */
#include "ui/app/message_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "ui/look/message_box_look.h"
#include "ui/text/system_error_text.h"

namespace zelvo {

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void QtMessageDialog::ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) {
  // A main window that is hidden in the tray, or already destroyed (the QPointer is then null),
  // owns no box, and the box centres on the primary screen instead.
  QWidget* owner = mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
  // Windows-style line ends become single newlines before the text is shown.
  QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                  FromUtf8(title), FromUtf8(text).replace("\r\n", "\n"), QMessageBox::Ok, owner);
  ui::DressMessageBox(box);
  box.adjustSize();
  const QRect area = owner != nullptr ? owner->frameGeometry()
                                      : QGuiApplication::primaryScreen()->availableGeometry();
  box.move(area.center() - box.rect().center());
  QApplication::beep();
  box.exec();
}

std::string QtMessageDialog::ReasonText(int errorNumber) const { return SystemErrorText(errorNumber).toStdString(); }

}  // namespace zelvo
