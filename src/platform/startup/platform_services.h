#pragma once
// The operating-system services that start-up needs, behind one interface, so that the
// start-up logic runs the same over the real system and in tests. The message dialog is
// the one service the UI provides.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"
#include "platform/system/command_line.h"
#include "platform/system/library_places.h"

namespace zelvo {

enum class MessageKind { Error, Information };

// A modal message dialog with one OK button. Title and text are UTF-8.
class MessageDialog {
 public:
  virtual ~MessageDialog() = default;
  virtual void ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) = 0;
  // The system's reason for an error number, in words for the user (UTF-8). The user
  // interface has a text for every usual number; this one only names the number.
  virtual std::string ReasonText(int errorNumber) const {
    return "системная ошибка " + std::to_string(errorNumber);
  }
};

class PlatformServices : public MessageDialog {
 public:
  // Takes the single-instance lock `name` unless another process holds it (then true).
  // Throws PlatformError when the lock cannot work.
  virtual bool IsAlreadyRunning(std::string_view name) = 0;
  virtual bool IsFileInUse(const std::filesystem::path& file) = 0;
  // True when a writer holds the file (or it cannot be read): the test for a library that
  // this user only reads, shared with others who read it at the same time.
  virtual bool IsFileBeingWritten(const std::filesystem::path& file) = 0;
  // Where the library is looked for.
  virtual LibraryPlaces LibraryLocations() = 0;
  // The executable's folder, with a trailing separator.
  virtual std::string ExecutableFolder() = 0;
  // The user's temporary folder, with a trailing separator.
  virtual std::string GetUserTempDir() = 0;
  // Makes the program's own temporary folder (one level) or checks an existing one;
  // throws PlatformError when it cannot be used.
  virtual void CreateTempFolder(const std::filesystem::path& folder) = 0;
  virtual const CommandLine& Commands() = 0;
  virtual SettingsStore& Settings() = 0;
};

}  // namespace zelvo
