// Hiding to the tray and coming back, and closing the window.
#include <QApplication>
#include <QCloseEvent>
#include <QSystemTrayIcon>
#include <QWindowStateChangeEvent>

#include "core/app/app_state.h"
#include "ui/app/full_screen_view.h"
#include "ui/app/main_form.h"

namespace zelvo {

void TMainForm::GoToTray() {
  inTray_ = true;
  TrayIcon->setVisible(true);
  hide();
}

void TMainForm::RestoreFromTray() {
  inTray_ = false;
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  TrayIcon->setVisible(state_.ProgramInfo.IconTray && setup_.TrayAvailable);
}

// Asked by a second start: the window that the user works in comes to the front, from the
// tray, minimised or behind others; a window open over it (a dialog, the full screen) too.
void TMainForm::BringToFront() {
  RestoreFromTray();
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr && FullScreen->View() != nullptr) front = FullScreen;
  if (front == nullptr) return;
  front->raise();
  front->activateWindow();
}

void TMainForm::Tray_MenuPopup() { Restore_TrayMenu->setEnabled(!isVisible()); }

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  const bool minimisedNow = isMinimized() && !(change->oldState() & Qt::WindowMinimized);
  // Without a tray to come back from, minimising stays an ordinary minimise.
  if (minimisedNow && state_.ProgramInfo.MinToTray && setup_.TrayAvailable) GoToTray();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!exiting_ && state_.ProgramInfo.CloseToTray && setup_.TrayAvailable) {
    event->ignore();
    GoToTray();
    return;
  }
  exiting_ = false;
  FormClose();
  event->accept();
}

void TMainForm::Exit_MenuClick() {
  exiting_ = true;
  close();
}

}  // namespace zelvo
