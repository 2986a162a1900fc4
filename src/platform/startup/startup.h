#pragma once
// The road from the process's start to the main window: the state's first values, the
// single-instance test, the splash decision and the checks of the library file. Every
// failure is shown through the services' message dialog and ends the start.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/app/app_state.h"
#include "platform/startup/platform_services.h"

namespace zelvo {

struct StartupDecision {
  bool CreateMainWindow = false;  // false: end the process; its message has been shown
  bool AlreadyRunning = false;    // another copy runs: it may be asked to show its window
  bool SplashShown = false;       // the main window releases the splash at its first activation
  std::filesystem::path LibraryFile;  // the archive to open: the first that exists of LibraryCandidates
};

// The text of a failure that ends the start: `firstLine`, then that the program cannot start.
std::string StartupFailureText(std::string_view firstLine);

// The state's values before the program body: folders, the temporary folder (made here),
// the default font, the data file name, an empty hidden-artist list. Throws PlatformError
// when the temporary folder cannot be made.
void InitAppState(AppState& state, PlatformServices& services);

// Runs InitAppState and the start-up checks in order. `showSplashAndWait` is called when the
// splash is wanted, after the single-instance test and before the library checks; it shows
// the splash window and returns when the splash is done waiting, leaving it on the screen.
StartupDecision DecideStartup(AppState& state, PlatformServices& services,
                              const std::function<void()>& showSplashAndWait);

}  // namespace zelvo
