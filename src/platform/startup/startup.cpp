/*
 * Leads the start from the first step to the decision whether to open the main window.
 * DecideStartup fills the state through InitAppState, takes the single-instance lock, and reads
 * ShowLogo before calling the splash callback. It then finds the library and tests whether another
 * process holds it. Each failure is shown as one dialog and returns a decision with
 * CreateMainWindow false. Failure texts use CR LF line breaks.
 */
#include "platform/startup/startup.h"

#include "platform/registry/reg_values.h"
#include "platform/system/folders.h"
#include "platform/system/user_library_update.h"

namespace zelvo {
namespace {

constexpr std::string_view kTitleError = "Ошибка!";
constexpr std::string_view kTitleInformation = "Информация";
constexpr std::string_view kAlreadyRunning = "Программа уже запущена!";
constexpr std::string_view kCannotStart = "\r\nПрограмма не может быть запущена";
constexpr std::string_view kFileMissing = "Отсутствует файл ";
constexpr std::string_view kFileInUse = "Файл zelvo.dat используется другим процессом";
constexpr std::string_view kPlacesLookedAt = "\r\n\r\nФайл искали здесь:";

void ShowError(PlatformServices& services, std::string_view firstLine) {
  services.ShowMessageDialog(kTitleError, StartupFailureText(firstLine), MessageKind::Error);
}

void ShowFailure(PlatformServices& services, const PlatformError& failure) {
  // The failure's message asks the services for the words of its system error number, so the UI's
  // reason text appears in the dialog.
  ShowError(services, failure.Failure().Message([&services](int error) { return services.ReasonText(error); }));
}

// "ShowLogo" is on when missing, else exactly when it is the DWORD 1 (a text reads as 0).
bool ReadShowLogo(const RegistryStore& registry) {
  const std::string path = std::string(kProductKey) + "\\ShowLogo";
  return !RegValueExists(registry, path) || ReadRegDWord(registry, path).value_or(0) == 1;
}

// That the library is missing, with every place it was looked for.
std::string MissingLibraryText(const LibraryPlaces& places, const LibrarySearch& search) {
  // The name shown is that of the -library file when one was given, else the default data file
  // name. Each searched path follows on a line of its own.
  const std::string name =
      places.CommandLineFile ? places.CommandLineFile->filename().string() : std::string(kDataFileName);
  std::string text = StartupFailureText(std::string(kFileMissing) + name) + std::string(kPlacesLookedAt);
  for (const std::filesystem::path& file : search.LookedAt) text += "\r\n" + file.string();
  return text;
}

}  // namespace

std::string StartupFailureText(std::string_view firstLine) {
  // kCannotStart begins with CR LF, so `firstLine` stays a line of its own.
  return std::string(firstLine) + std::string(kCannotStart);
}

void InitAppState(AppState& state, PlatformServices& services) {
  state.ProgramInfo.Path = services.ExecutableFolder();
  state.ProgramInfo.TempPath = services.GetUserTempDir() + std::string(kTempSubFolder) + "/";
  services.CreateTempFolder(state.ProgramInfo.TempPath);
  state.TempImageFile = state.ProgramInfo.TempPath + std::string(kTempImageName);
  state.FontInfo.DefFontName = std::string(kDefFontName);
  state.FontInfo.DefFontSize = kDefFontSize;
  state.DataFileName = std::string(kDataFileName);
  state.HiddenArtists.Clear();
}

StartupDecision DecideStartup(AppState& state, PlatformServices& services,
                              const std::function<void()>& showSplashAndWait) {
  StartupDecision decision;
  // Only InitAppState and the lock test are guarded here. A PlatformError from either is shown,
  // and the decision comes back with every flag false.
  try {
    InitAppState(state, services);
    if (services.IsAlreadyRunning(kMutexName)) {
      services.ShowMessageDialog(kTitleInformation, kAlreadyRunning, MessageKind::Information);
      decision.AlreadyRunning = true;
      return decision;
    }
  } catch (const PlatformError& failure) {
    ShowFailure(services, failure);
    return decision;
  }
  // ShowLogo is read only after the lock test, so a copy that finds another one running never
  // shows the splash.
  state.ProgramInfo.ShowLogo = ReadShowLogo(services.Settings().Registry());
  if (state.ProgramInfo.ShowLogo && !services.Commands().HasSwitch(kSwitchNoLogo)) {
    showSplashAndWait();
    decision.SplashShown = true;
  }
  const LibraryPlaces places = services.LibraryLocations();
  // Before the search: an update of the user's copy killed half way must leave nothing that
  // fills the disk, whichever library is found now.
  RemoveUserCopyLeftovers(places.UserLibraryFile());
  const LibrarySearch search = FindLibrary(places);
  if (!search.Found) {
    services.ShowMessageDialog(kTitleError, MissingLibraryText(places, search), MessageKind::Error);
    return decision;
  }
  decision.LibraryFile = search.Found->File;
  state.LibraryFile = decision.LibraryFile;
  if (IsSharedLibrary(*search.Found)) state.LibraryUserCopy = places.UserLibraryFile();
  // A shared library is only read, so other readers may hold it at the same time; only a writer
  // stops the start. Any other library is refused when the in-use test finds it held.
  if (!state.LibraryUserCopy.empty() ? services.IsFileBeingWritten(decision.LibraryFile)
                          : services.IsFileInUse(decision.LibraryFile)) {
    ShowError(services, kFileInUse);
    return decision;
  }
  decision.CreateMainWindow = true;
  return decision;
}

}  // namespace zelvo
