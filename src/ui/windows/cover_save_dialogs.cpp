/*
 * Implements the cover viewer's save dialogs with Qt's standard file dialog and message boxes,
 * behind the CoverSaveDialogs interface. QtFilter turns the program's pipe-separated filter into
 * Qt's filter syntax for the save dialog. SystemCoverSaveDialogs hands every caller the same
 * function-static instance.
 */
#include "ui/windows/cover_save_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>


namespace zelvo {

namespace {

// "description|pattern|..." to Qt's "description (patterns)" list. The patterns inside a
// Qt filter are separated by blanks only, so "*.jpg; *.jpeg" becomes "*.jpg *.jpeg".
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList qtFilters;
  // Reads the parts two at a time, and a trailing description without a pattern is dropped. For
  // example, "JPEG (*.jpg)|*.jpg;*.jpeg" splits into two parts and becomes "JPEG (*.jpg *.jpeg)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    // A bracketed pattern list already in the description is cut off, so it is not shown twice.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open >= 0) description.truncate(open);
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    qtFilters << description.trimmed() + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
  }
  return qtFilters.join(QStringLiteral(";;"));
}

class SystemDialogs final : public CoverSaveDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget* owner, const QString& title, const QString& filter,
                                     const QString& proposedName) override {
    // Replacing is asked by ConfirmReplace, not by the file dialog.
    const QString path = QFileDialog::getSaveFileName(owner, title, proposedName, QtFilter(filter), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    // The file dialog returns an empty path when the user cancels.
    if (path.isEmpty()) return std::nullopt;
    return path;
  }

  bool ConfirmReplace(QWidget* owner, const QString& path) override {
    // A path that does not exist needs no question.
    if (!QFileInfo::exists(path)) return true;
    // No is the default button, so pressing Enter keeps the existing file.
    return QMessageBox::question(owner, QStringLiteral("Сообщение"), QStringLiteral("Файл уже существует. Заменить?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  }

  void ShowError(QWidget* owner, const QString& message) override {
    QMessageBox::critical(owner, QStringLiteral("Ошибка!"), message);
  }
};

}  // namespace

CoverSaveDialogs& SystemCoverSaveDialogs() {
  static SystemDialogs dialogs;
  return dialogs;
}

}  // namespace zelvo
