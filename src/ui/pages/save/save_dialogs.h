#pragma once
// The questions a save asks the user, behind an interface so that tests answer them.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zelvo {

// What the save dialog is opened with (see ExecuteFileDialog).
struct FileDialogRequest {
  QString DefaultExt;
  QString Filter;
  QString Title;
  QString InitialDir;
};

class SaveDialogs {
 public:
  virtual ~SaveDialogs() = default;
  // The save dialog: true with the chosen path in `fileName` (in: the proposed name).
  virtual bool ChooseSavePath(const FileDialogRequest& request, QString& fileName) = 0;
  // True when the path may be written: no such file, or the user agreed to replace it.
  virtual bool ConfirmReplace(const QString& path) = 0;
  // An error the user must know of, in a modal dialog titled "Ошибка!".
  virtual void ShowError(const QString& text) = 0;
};

// The real dialogs, modal over `owner`.
class QtSaveDialogs final : public SaveDialogs {
 public:
  explicit QtSaveDialogs(QWidget* owner) : owner_(owner) {}
  bool ChooseSavePath(const FileDialogRequest& request, QString& fileName) override;
  bool ConfirmReplace(const QString& path) override;
  void ShowError(const QString& text) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace zelvo
