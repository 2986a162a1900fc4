#pragma once
// The announcement of a newer program version or of a library update not yet applied: the
// item's name, its description when the site gives one, and a link to the web site.
#include <QDialog>
#include <functional>
#include <string>

#include "core/online/version_file.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zelvo {

class LinkLabel;

// Opens a web or mail address with the user's programs.
using ShellOpener = std::function<void(const std::string& target)>;

class TNewVersionF : public QDialog {
  Q_OBJECT
 public:
  // `webSite` is windows-1251; `open` empty: the system's ShellOpen.
  TNewVersionF(const NewItemTP& item, const std::string& webSite, QWidget* owner, ShellOpener open = {});

  QGroupBox* GroupBox = nullptr;
  QLabel* lbl1 = nullptr;
  QLabel* lbl2 = nullptr;
  QLabel* lbl3 = nullptr;
  LinkLabel* lbl4 = nullptr;
  QPlainTextEdit* InfoTextMemo = nullptr;
  QPushButton* CloseBt = nullptr;

  void lbl4Click();

 protected:
  bool event(QEvent* event) override;  // FormActivate
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void FormCreate(const NewItemTP& item);
  void FitFixedTexts();
  int CaptionWidth() const;
  void SetLabel(QLabel* label, const QString& text);

  std::string webSite_;
  ShellOpener open_;
};

}  // namespace zelvo
