// The program body: one instance, the splash window, the checks of the library file, then
// the main window and the message loop.
#include <QApplication>
#include <QSystemTrayIcon>
#include <filesystem>
#include <memory>

#include "core/app/app_state.h"
#include "platform/startup/posix_platform.h"
#include "platform/startup/startup.h"
#include "platform/system/folders.h"
#include "ui/app/interface_font.h"
#include "ui/app/main_form.h"
#include "ui/app/message_dialog.h"
#include "ui/app/qt_translation.h"
#include "ui/resources/resources.h"
#include "ui/windows/start_form.h"

namespace {

// The name desktops know the program by: its window class, the desktop entry zelvo.desktop
// and the icon zelvo. The windows show the application title as their captions themselves.
constexpr char kDesktopName[] = "zelvo";

// Shows the splash window and keeps serving events until it disables itself.
void ShowSplashAndWait(std::unique_ptr<zelvo::TStartForm>& splash) {
  splash = std::make_unique<zelvo::TStartForm>();
  splash->show();
  splash->repaint();
  while (splash->isEnabled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int RunProgram(QApplication& application, int argc, char** argv) {
  zelvo::QtMessageDialog dialogs;
  const std::string executable = std::filesystem::path(argv[0]).filename().string();
  zelvo::PosixPlatform platform(zelvo::PlatformPaths::FromEnvironment(),
                                zelvo::CommandLine(argc, argv, executable), dialogs);
  zelvo::AppState state;
  std::unique_ptr<zelvo::TStartForm> splash;
  const zelvo::StartupDecision decision =
      zelvo::DecideStartup(state, platform, [&splash] { ShowSplashAndWait(splash); });
  if (!decision.CreateMainWindow) return 1;

  zelvo::MainFormSetup setup;
  setup.State = &state;
  setup.Settings = &platform.Settings();
  setup.Messages = &dialogs;
  setup.SplashShown = decision.SplashShown;
  setup.ReleaseSplash = [&splash] { splash.reset(); };
  setup.TrayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
  setup.Commands = &platform.Commands();
  zelvo::TMainForm mainForm(setup);
  if (!mainForm.LibraryOpened()) return 1;  // its message has been shown; settings stay as they were
  dialogs.SetMainWindow(&mainForm);
  QObject::connect(&mainForm, &zelvo::TMainForm::Terminated, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  mainForm.show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kDesktopName));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopName));
  zelvo::ui::UseInterfaceFont();
  QApplication::setWindowIcon(zelvo::ui::ProgramIcon());
  zelvo::ui::InstallQtTranslation(application);  // without it Qt's own texts stay in English
  // Hidden in the tray, the window is not closed: only its own closing ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    return RunProgram(application, argc, argv);
  } catch (const zelvo::PlatformError& error) {
    // The user's folders could not be found or made: nothing can start without them.
    zelvo::QtMessageDialog dialog;
    const std::string reason = error.Failure().Message([&dialog](int number) { return dialog.ReasonText(number); });
    dialog.ShowMessageDialog("Ошибка!", zelvo::StartupFailureText(reason), zelvo::MessageKind::Error);
    return 1;
  }
}
