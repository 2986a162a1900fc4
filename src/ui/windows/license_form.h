#pragma once
// The licence agreement window: a fixed agreement text completed with the version and the
// contact lines.
#include <QDialog>
#include <string>

class QAction;
class QPlainTextEdit;

namespace zelvo {

struct AppState;
class ReadOnlyTextMenu;

// The agreement text, lines separated by "\n", for the program's web site (UTF-8).
std::string LicenseText(const std::string& webSiteUtf8);

class TLicenseForm : public QDialog {
  Q_OBJECT
 public:
  TLicenseForm(const AppState& state, QWidget* owner);

  QPlainTextEdit* ViewLicense = nullptr;
  ReadOnlyTextMenu* Memo_Menu = nullptr;
  QAction* Copy = nullptr;
  QAction* SelectAll = nullptr;

  void Memo_MenuPopup();
  void CopyClick();
  void SelectAllClick();
};

}  // namespace zelvo
