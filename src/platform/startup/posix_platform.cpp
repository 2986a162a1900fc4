/*
 * Implements the platform services over POSIX by handing each one to the free functions of the
 * folder, lock and settings modules. The folders are found once, when the object is built, and
 * kept in paths_. Every later query reads those stored paths or the settings store instead of
 * asking the environment again. Dialogs and reason texts are passed straight to the UI's dialog
 * object.
 */
#include "platform/startup/posix_platform.h"

#include <system_error>

#include "platform/settings/library_list.h"
#include "platform/system/folders.h"
#include "platform/system/process_locks.h"

namespace zelvo {

PlatformPaths PlatformPaths::FromEnvironment() {
  return PlatformPaths{zelvo::ExecutableFolder(), DefaultConfigFolder(), DefaultLockFolder(), zelvo::GetUserTempDir(),
                       zelvo::UserDataFolder(), zelvo::SystemDataFolders()};
}

// settings_ is declared after paths_, so it is built from the paths already moved in; declared
// first, it would get empty folders.
PosixPlatform::PosixPlatform(PlatformPaths paths, CommandLine commandLine, MessageDialog& dialogs)
    : paths_(std::move(paths)),
      commandLine_(std::move(commandLine)),
      dialogs_(dialogs),
      settings_(SettingsLocation{paths_.ConfigFolder, paths_.ExecutableFolder}) {}

std::unique_ptr<PosixPlatform> PosixPlatform::FromProcess(int argc, const char* const* argv, MessageDialog& dialogs) {
  // When no arguments are given, the executable's file name becomes the command tail.
  CommandLine commandLine(argc, argv, ExecutablePath().filename().string());
  return std::make_unique<PosixPlatform>(PlatformPaths::FromEnvironment(), std::move(commandLine), dialogs);
}

void PosixPlatform::ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) {
  dialogs_.ShowMessageDialog(title, text, kind);
}

bool PosixPlatform::IsAlreadyRunning(std::string_view name) { return zelvo::IsAlreadyRunning(paths_.LockFolder, name); }

bool PosixPlatform::IsFileInUse(const std::filesystem::path& file) { return zelvo::IsFileInUse(file); }

bool PosixPlatform::IsFileBeingWritten(const std::filesystem::path& file) { return zelvo::IsFileBeingWritten(file); }

LibraryPlaces PosixPlatform::LibraryLocations() {
  LibraryPlaces places;
  // A -library switch without a bracketed, non-empty path leaves CommandLineFile unset.
  if (commandLine_.HasSwitch(kSwitchLibrary)) places.CommandLineFile = LibraryFileFromCommandLine(commandLine_);
  if (const std::vector<std::filesystem::path> recent = ReadRecentLibraries(settings_); !recent.empty()) {
    places.RememberedFile = recent.front();
  }
  places.ExecutableFolder = paths_.ExecutableFolder;
  places.UserDataFolder = paths_.UserDataFolder;
  places.SystemDataFolders = paths_.SystemDataFolders;
  return places;
}

void PosixPlatform::CreateTempFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // For "/home/u/.cache/t/" the path has no file name, so the parents are made up to
  // "/home/u/.cache". A failure here is not reported; EnsurePrivateFolder then makes the last
  // level owner-only or throws for it.
  const std::filesystem::path base = folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
  std::filesystem::create_directories(base, error);
  EnsurePrivateFolder(folder);
}

}  // namespace zelvo
