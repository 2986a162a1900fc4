// Creation, first activation and closing of the main window.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QTimer>
#include <QSystemTrayIcon>
#include <filesystem>
#include <system_error>

#include "core/app/app_state.h"
#include "platform/system/command_line.h"
#include "ui/app/main_form.h"
#include "ui/online/version_check.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

void TMainForm::FormCreate() {
  // Settings are loaded before the tray, font, zoom and layout steps that read them. The library
  // is opened last, when the controls are ready.
  SetDesignSize();
  centralWidget()->installEventFilter(this);
  FindEd->installEventFilter(this);
  ClearTextPane();
  LoadStoredSettings();
  // The tray icon shows only when the setting asks for it and the desktop has a tray.
  TrayIcon->setVisible(state_.ProgramInfo.IconTray && setup_.TrayAvailable);
  ViewText->SetDefaultFontName(FromCp1251(state_.FontInfo.FontName));
  ViewText->SetDefaultFontSize(state_.FontInfo.FontSize);
  ViewText->SetDefaultTextColor(ToQColor(state_.FontInfo.ColorText));
  SetZoom(state_.TextZoom);
  ApplyLayout();
  if (state_.ProgramInfo.SavePositionForm) LoadPlacement();
  ShowNoCover();
  TellStartupStep(startup_step::kControls);
  OpenLibrary();
}

void TMainForm::TellStartupStep(std::string_view step) const {
  if (setup_.StartupSteps) setup_.StartupSteps(step);
}

bool TMainForm::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // The base class handles the event first. The flag, also checked inside FirstActivation, keeps
  // this call and the timer from showEvent from running it twice.
  if (event->type() == QEvent::WindowActivate && !firstActivationDone_) FirstActivation();
  return handled;
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Without a window manager a shown window may never become active; the start-up steps
  // still run, once, right after the first show.
  if (!firstActivationDone_) QTimer::singleShot(0, this, [this] { FirstActivation(); });
}

void TMainForm::FirstActivation() {
  if (firstActivationDone_) return;
  firstActivationDone_ = true;
  // A read failure skips the rest of the step, including the library page.
  RunReadingLibrary([this] {
    if (state_.ProgramInfo.SaveArtist) SelectRememberedArtist();
    ShowLibraryPage();
  });
  TellStartupStep(startup_step::kFirstPage);
  // The splash is released only after the first page has been shown.
  if (setup_.SplashShown && setup_.ReleaseSplash) setup_.ReleaseSplash();
  if (state_.ProgramInfo.CheckNewVersion) VersionChecker->StartVersionCheck(false);
  if (setup_.Commands && setup_.Commands->HasSwitch(kSwitchUpdateFile)) {
    // The update is deferred to a zero timer, so it starts after this activation has been handled.
    QTimer::singleShot(0, this, [this] { Update_MenuClick(); });
  }
}

void TMainForm::SelectRememberedArtist() {
  const QString remembered = FromCp1251(StoredChosenArtist());
  const int found = Artist->findText(remembered, Qt::MatchFixedString);  // case-insensitive
  // A remembered name that is not found leaves the first artist selected by FillArtistBox.
  if (found < 0) return;
  Artist->setCurrentIndex(found);
  ShowArtistPage();
  FillAlbumBox();
  FillTrackList();
  SaveFileBt->setEnabled(false);
}

void TMainForm::FormClose() {
  // Only the first call stores the settings and emits Terminated.
  if (closed_) return;
  closed_ = true;
  if (state_.ProgramInfo.SavePositionForm) SavePlacement();
  StoreSettings();
  // Removes the program's temporary folder only when nothing is left in it.
  std::error_code ignored;
  // Removing a folder fails while it still holds files; that error is ignored.
  std::filesystem::remove(std::filesystem::path(state_.ProgramInfo.TempPath), ignored);
  emit Terminated();
}

// The colour is rebuilt from its red, green and blue parts and is fully opaque.
QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace zelvo
