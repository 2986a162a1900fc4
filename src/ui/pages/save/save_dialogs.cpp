/*
 * Implements SaveDialogs with real modal dialogs over the owner: the save dialog through
 * ExecuteFileDialog in save mode, the replace question through ConfirmReplace, and errors in a
 * critical message box.
 */
#include "ui/pages/save/save_dialogs.h"

#include <QMessageBox>

#include "ui/pages/save/exists_file_form.h"
#include "ui/pages/save/file_dialog.h"
#include "ui/look/message_box_look.h"

namespace zelvo {

bool QtSaveDialogs::ChooseSavePath(const FileDialogRequest& request, QString& fileName) {
  return ExecuteFileDialog(owner_, request.DefaultExt, request.Filter, false, fileName, request.Title,
                           request.InitialDir);
}

bool QtSaveDialogs::ConfirmReplace(const QString& path) { return zelvo::ConfirmReplace(owner_, path); }

void QtSaveDialogs::ShowError(const QString& text) {
  // owner_ is a QPointer, so the box gets no parent once the owner has been destroyed.
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка!"), text, QMessageBox::Ok, owner_);
  ui::DressMessageBox(box);
  box.exec();
}

}  // namespace zelvo
