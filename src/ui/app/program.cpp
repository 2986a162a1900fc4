#include "ui/app/program.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <csignal>
#include <filesystem>
#include <memory>

#include "core/app/app_state.h"
#include "platform/startup/posix_platform.h"
#include "platform/startup/startup.h"
#include "platform/system/folders.h"
#include "ui/access/layout_free_access_keys.h"
#include "ui/app/interface_font.h"
#include "ui/app/main_form.h"
#include "ui/app/message_dialog.h"
#include "ui/app/qt_translation.h"
#include "ui/app/running_copy.h"
#include "ui/resources/resources.h"
#include "ui/windows/start_form.h"

namespace zelvo {
namespace {

// The name desktops know the program by: its window class, the desktop entry zelvo.desktop
// and the icon zelvo. The windows show the application title as their captions themselves.
constexpr char kDesktopName[] = "zelvo";

void Tell(const ProgramRun& run, std::string_view step) {
  if (run.Observer) run.Observer(step);
}

// Shows the splash window and keeps serving events until it disables itself.
void ShowSplashAndWait(std::unique_ptr<TStartForm>& splash) {
  splash = std::make_unique<TStartForm>();
  splash->show();
  splash->repaint();
  while (splash->isEnabled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

PlatformPaths ProgramPaths(const ProgramRun& run) {
  PlatformPaths paths = PlatformPaths::FromEnvironment();
  if (!run.ProgramFolder.empty()) paths.ExecutableFolder = run.ProgramFolder;
  return paths;
}

int RunMainWindow(QApplication& application, int argc, char** argv, const ProgramRun& run) {
  QtMessageDialog dialogs;
  const std::string executable = std::filesystem::path(argv[0]).filename().string();
  const PlatformPaths paths = ProgramPaths(run);
  PosixPlatform platform(paths, CommandLine(argc, argv, executable), dialogs);
  AppState state;
  std::unique_ptr<TStartForm> splash;
  const StartupDecision decision = DecideStartup(state, platform, [&splash] { ShowSplashAndWait(splash); });
  // Once its message is read, the copy that runs shows its window.
  if (decision.AlreadyRunning) AskRunningCopyToRaise(paths.LockFolder);
  if (!decision.CreateMainWindow) return 1;
  Tell(run, startup_step::kDecision);

  MainFormSetup setup;
  setup.State = &state;
  setup.Settings = &platform.Settings();
  setup.Messages = &dialogs;
  setup.SplashShown = decision.SplashShown;
  setup.ReleaseSplash = [&splash] { splash.reset(); };
  setup.TrayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
  setup.Commands = &platform.Commands();
  setup.StartupSteps = run.Observer;
  TMainForm mainForm(setup);
  if (!mainForm.LibraryOpened()) return 1;  // its message has been shown; settings stay as they were
  dialogs.SetMainWindow(&mainForm);
  QObject::connect(&mainForm, &TMainForm::Terminated, &application, &QApplication::quit, Qt::QueuedConnection);
  RunningCopy runningCopy(paths.LockFolder);
  QObject::connect(&runningCopy, &RunningCopy::RaiseRequested, &mainForm, [&mainForm] { mainForm.BringToFront(); });
  Tell(run, startup_step::kWindowMade);
  mainForm.show();
  Tell(run, startup_step::kWindowShown);
  return QApplication::exec();
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramRun& run) {
  // Past a file-size limit (ulimit -f) a write fails with EFBIG, which is reported like any
  // failed write, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kDesktopName));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopName));
  ui::UseInterfaceFont();
  QApplication::setWindowIcon(ui::ProgramIcon());
  ui::InstallQtTranslation(application);  // without it Qt's own texts stay in English
  ui::TakeAccessKeysInEitherLayout(application);
  // Hidden in the tray, the window is not closed: only its own closing ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  Tell(run, startup_step::kApplication);
  try {
    return RunMainWindow(application, argc, argv, run);
  } catch (const PlatformError& error) {
    // The user's folders could not be found or made: nothing can start without them.
    QtMessageDialog dialog;
    const std::string reason = error.Failure().Message([&dialog](int number) { return dialog.ReasonText(number); });
    dialog.ShowMessageDialog("Ошибка!", StartupFailureText(reason), MessageKind::Error);
    return 1;
  }
}

}  // namespace zelvo
