// Runs the program's body on the demo library and walks through its windows as a user
// would: the main window, the settings window, the search window and a message box each
// open, modal to the main window, and close; then the main window closes and the program
// ends. Meant for a Wayland compositor (QT_QPA_PLATFORM=wayland, see wayland_test.sh): it
// prints each step and exits with the program's code, or 1 when a step fails.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ui/app/main_form.h"
#include "ui/app/program.h"
#include "ui/windows/start_form.h"

namespace {

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "window walk: %s\n", qPrintable(why));
  std::fflush(stderr);
  std::_Exit(1);
}

void Say(const QString& what) {
  std::printf("%s\n", qPrintable(what));
  std::fflush(stdout);
}

zelvo::TMainForm& MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<zelvo::TMainForm*>(widget)) return *form;
  }
  Fail("no main window");
}

// Runs `open`, which shows a modal window titled `title` and returns once it is closed. The
// window is closed as soon as it is on the screen (the compositor has shown it) and found to
// be modal to the main window.
void ExpectModal(zelvo::TMainForm& main, const QString& title, const std::function<void()>& open) {
  bool seen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->windowTitle() != title || !modal->windowHandle() ||
        !modal->windowHandle()->isExposed()) {
      return;
    }
    if (modal->windowHandle()->transientParent() != main.windowHandle()) Fail(title + ": not modal to the main window");
    seen = true;
    watch.stop();
    Say(title + ": opened and closed");
    modal->close();
  });
  watch.start(10);
  open();
  if (!seen) Fail(title + ": did not open");
}

void Walk() {
  zelvo::TMainForm& main = MainWindow();
  if (!QGuiApplication::platformName().startsWith("wayland")) Fail("platform is " + QGuiApplication::platformName());
  Say("platform: " + QGuiApplication::platformName());
  Say("main window: " + main.windowTitle());
  ExpectModal(main, "Настройки", [&] { main.Settings_Menu->trigger(); });
  ExpectModal(main, "Поиск...", [&] { main.Search_Menu->trigger(); });
  ExpectModal(main, "Статистика", [&] { main.Statistic_Menu->trigger(); });
  main.close();
}

void WaitUntilExposed() {
  QWindow* window = MainWindow().windowHandle();
  if (window && window->isExposed()) {
    Walk();
    return;
  }
  QTimer::singleShot(10, WaitUntilExposed);
}

// The splash has ended its wait and stays on the screen until the main window's first
// activation.
void SplashShown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<zelvo::TStartForm*>(widget) && widget->isVisible()) {
      Say("splash: shown");
      return;
    }
  }
  Fail("no splash window");
}

// Settings of this run only: no check for a new version (no network in tests).
void WriteSettings(const std::filesystem::path& configHome) {
  std::filesystem::create_directories(configHome / "zelvo");
  std::ofstream(configHome / "zelvo" / "settings.reg")
      << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1]\n\"CheckNewVersion\"=dword:00000000\n";
}

}  // namespace

// window_walk LIBRARY_FOLDER CONFIG_HOME: the library "zelvo.dat" in LIBRARY_FOLDER, taken as
// the program's folder.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LIBRARY_FOLDER CONFIG_HOME\n", argv[0]);
    return 2;
  }
  ::setenv("XDG_CONFIG_HOME", argv[2], 1);
  WriteSettings(argv[2]);
  std::string program = "zelvo";
  std::vector<char*> arguments = {program.data(), nullptr};  // with the splash
  zelvo::ProgramRun run;
  run.ProgramFolder = std::string(argv[1]) + "/";
  run.Observer = [](std::string_view step) {
    if (step == zelvo::startup_step::kDecision) SplashShown();
    if (step == zelvo::startup_step::kFirstPage) QTimer::singleShot(0, WaitUntilExposed);
  };
  const int code = zelvo::RunProgram(static_cast<int>(arguments.size()) - 1, arguments.data(), run);
  Say("program ended: " + QString::number(code));
  return code;
}
