#pragma once
// The platform services over POSIX: a file lock for the single instance, flock for the
// in-use test, the XDG folders for settings and temporary files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/startup/platform_services.h"

namespace zelvo {

struct PlatformPaths {
  std::string ExecutableFolder;        // with a trailing separator
  std::filesystem::path ConfigFolder;  // settings and hidden list
  std::filesystem::path LockFolder;    // the single-instance lock
  std::string UserTempDir;             // with a trailing separator
  std::filesystem::path UserDataFolder;                    // the user's copy of the library
  std::vector<std::filesystem::path> SystemDataFolders;    // the installed library

  // The running program's folders, from the environment. Throws PlatformError when the
  // user's folders cannot be found or made.
  static PlatformPaths FromEnvironment();
};

class PosixPlatform final : public PlatformServices {
 public:
  // `dialogs` is the UI's message dialog; it must outlive this object.
  PosixPlatform(PlatformPaths paths, CommandLine commandLine, MessageDialog& dialogs);

  // The services of the running program, with its arguments and the user's folders.
  // Throws PlatformError when the program's or the user's folders cannot be found.
  static std::unique_ptr<PosixPlatform> FromProcess(int argc, const char* const* argv, MessageDialog& dialogs);

  void ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) override;
  std::string ReasonText(int errorNumber) const override { return dialogs_.ReasonText(errorNumber); }
  bool IsAlreadyRunning(std::string_view name) override;
  bool IsFileInUse(const std::filesystem::path& file) override;
  bool IsFileBeingWritten(const std::filesystem::path& file) override;
  LibraryPlaces LibraryLocations() override;
  std::string ExecutableFolder() override { return paths_.ExecutableFolder; }
  std::string GetUserTempDir() override { return paths_.UserTempDir; }
  void CreateTempFolder(const std::filesystem::path& folder) override;
  const CommandLine& Commands() override { return commandLine_; }
  SettingsStore& Settings() override { return settings_; }

 private:
  PlatformPaths paths_;
  CommandLine commandLine_;
  MessageDialog& dialogs_;
  SettingsStore settings_;
};

}  // namespace zelvo
