// The settings and the remembered placement of the window.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "core/app/app_state.h"
#include "platform/settings/settings_store.h"
#include "ui/app/main_form.h"
#include "ui/windows/window_positions.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

namespace {

// A remembered rectangle is used only while some screen still shows part of it: a screen
// that was unplugged, or a rectangle damaged in the settings file, must not hide the window.
bool IsOnSomeScreen(const QRect& rect) {
  if (rect.isEmpty()) return false;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->geometry().intersects(rect)) return true;
  }
  return false;
}

}  // namespace

void TMainForm::LoadStoredSettings() {
  LoadSettings(state_, *setup_.Settings);
  const std::vector<UserFailure> failures = setup_.Settings->LoadFailures();
  if (!failures.empty()) ShowError("Ошибка!", QString::fromStdString(JoinMessages(failures, ReasonText())));
}

void TMainForm::StoreSettings() {
  const std::string chosen = ToCp1251(Artist->currentText());
  const SettingsSaveResult result = SaveSettings(state_, *setup_.Settings, chosen);
  if (result.ToReport) ShowError("Ошибка!", QString::fromStdString(result.Message(ReasonText())));
}

std::string TMainForm::StoredChosenArtist() const { return ReadChosenArtist(*setup_.Settings); }

void TMainForm::LoadPlacement() {
  const std::optional<FormPlacement> placement = LoadFormPosition(*setup_.Settings);
  if (!placement) return;
  const FormBounds& b = placement->Bounds;
  const QRect rect(QPoint(b.Left, b.Top), QSize(b.Right - b.Left, b.Bottom - b.Top));
  if (!ui::CanPlaceWindows()) {
    if (!rect.isEmpty()) resize(rect.size());
  } else if (IsOnSomeScreen(rect)) {
    setGeometry(rect);
  } else {
    return;
  }
  if (placement->Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::SavePlacement() {
  FormPlacement placement;
  placement.Maximized = isMaximized();
  QRect rect = geometry();
  if (!ui::CanPlaceWindows()) {
    // Where the window is, is not known here: the stored place stays for a desktop that has one.
    const std::optional<FormPlacement> stored = LoadFormPosition(*setup_.Settings);
    rect.moveTopLeft(stored ? QPoint(stored->Bounds.Left, stored->Bounds.Top) : QPoint());
  }
  placement.Bounds = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  SaveFormPosition(*setup_.Settings, placement);
}

}  // namespace zelvo
