#include "platform/startup/startup.h"

#include <system_error>

#include "platform/registry/reg_values.h"
#include "platform/system/folders.h"

namespace zelvo {
namespace {

constexpr std::string_view kTitleError = "Ошибка!";
constexpr std::string_view kTitleInformation = "Информация";
constexpr std::string_view kAlreadyRunning = "Программа уже запущена!";
constexpr std::string_view kCannotStart = "\r\nПрограмма не может быть запущена";
constexpr std::string_view kFileMissing = "Отсутствует файл zelvo.dat";
constexpr std::string_view kFileInUse = "Файл zelvo.dat используется другим процессом";

void ShowError(PlatformServices& services, std::string_view firstLine) {
  services.ShowMessageDialog(kTitleError, StartupFailureText(firstLine), MessageKind::Error);
}

void ShowFailure(PlatformServices& services, const PlatformError& failure) {
  ShowError(services, failure.Failure().Message([&services](int error) { return services.ReasonText(error); }));
}

// "ShowLogo" is on when missing, else exactly when it is the DWORD 1 (a text reads as 0).
bool ReadShowLogo(const RegistryStore& registry) {
  const std::string path = std::string(kProductKey) + "\\ShowLogo";
  return !RegValueExists(registry, path) || ReadRegDWord(registry, path).value_or(0) == 1;
}

}  // namespace

std::string StartupFailureText(std::string_view firstLine) {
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
  try {
    InitAppState(state, services);
    if (services.IsAlreadyRunning(kMutexName)) {
      services.ShowMessageDialog(kTitleInformation, kAlreadyRunning, MessageKind::Information);
      return decision;
    }
  } catch (const PlatformError& failure) {
    ShowFailure(services, failure);
    return decision;
  }
  state.ProgramInfo.ShowLogo = ReadShowLogo(services.Settings().Registry());
  if (state.ProgramInfo.ShowLogo && !services.Commands().HasSwitch(kSwitchNoLogo)) {
    showSplashAndWait();
    decision.SplashShown = true;
  }
  decision.LibraryFile = std::filesystem::path(state.ProgramInfo.Path) / kDataFileName;
  std::error_code error;
  if (!std::filesystem::exists(decision.LibraryFile, error)) {
    ShowError(services, kFileMissing);
    return decision;
  }
  if (services.IsFileInUse(decision.LibraryFile)) {
    ShowError(services, kFileInUse);
    return decision;
  }
  decision.CreateMainWindow = true;
  return decision;
}

}  // namespace zelvo
