#pragma once
// The dialogs the cover viewer asks when saving a cover, behind an interface so that tests
// can script them.
#include <QString>
#include <optional>

class QWidget;

namespace zelvo {

class CoverSaveDialogs {
 public:
  virtual ~CoverSaveDialogs() = default;
  // The save dialog with a filter of description|pattern pairs; the chosen path, or nullopt
  // when the user cancels.
  virtual std::optional<QString> AskSavePath(QWidget* owner, const QString& title, const QString& filter,
                                             const QString& proposedName) = 0;
  // True when `path` does not exist or the user agrees to replace it.
  virtual bool ConfirmReplace(QWidget* owner, const QString& path) = 0;
  // Reports a failure to the user.
  virtual void ShowError(QWidget* owner, const QString& message) = 0;
};

// The program's real dialogs.
CoverSaveDialogs& SystemCoverSaveDialogs();

}  // namespace zelvo
