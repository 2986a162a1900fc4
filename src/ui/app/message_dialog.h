#pragma once
// The program's message dialog over QMessageBox: the title, the text, an error or
// information icon, one OK button, a sound, centred over the main window (over the
// screen while there is none).
#include <QPointer>
#include <QWidget>

#include "platform/startup/platform_services.h"

namespace zelvo {

class QtMessageDialog final : public MessageDialog {
 public:
  // The window the dialogs are centred over from now on; null: the screen.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }
  void ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) override;
  std::string ReasonText(int errorNumber) const override;

 private:
  QPointer<QWidget> mainWindow_;
};

}  // namespace zelvo
