#pragma once
// The about box: a picture with three picture links to the web site, an e-mail message and
// the messenger profile.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;

namespace zelvo {

struct AppState;
class PictureLabel;

// Opens a web or mail address with the user's programs.
using ShellOpener = std::function<void(const std::string& target)>;

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  // `open` empty: the system's ShellOpen.
  TAboutForm(const AppState& state, QWidget* owner, ShellOpener open = {});

  QLabel* AboutImg = nullptr;
  PictureLabel* GetSite = nullptr;
  PictureLabel* GetMail = nullptr;
  PictureLabel* GetICQ = nullptr;

  void GetSiteClick();
  void GetMailClick();
  void GetICQClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress

 private:
  std::string webSite_;
  ShellOpener open_;
};

}  // namespace zelvo
