#pragma once
// The libraries the user opened, newest first ("Libraries\Recent1".."Recent5", UTF-8 paths):
// the first is the one the program reopens; the menu shows them all. Also the libraries
// whose user has been told that an update may replace the texts changed in them
// ("Libraries\Warned1".. ), so that the message comes once per library.
#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/settings/settings_store.h"

namespace zelvo {

inline constexpr std::size_t kRecentLibrariesKept = 5;
// Enough for every library a person keeps; the oldest are forgotten past it.
inline constexpr std::size_t kWarnedLibrariesKept = 50;

// The stored list, newest first, without empty or repeated entries.
std::vector<std::filesystem::path> ReadRecentLibraries(const SettingsStore& store);
// Puts `library` first (moving it up when it is listed) and keeps kRecentLibrariesKept.
void RememberRecentLibrary(SettingsStore& store, const std::filesystem::path& library);

bool EditWarningShown(const SettingsStore& store, const std::filesystem::path& library);
void RememberEditWarningShown(SettingsStore& store, const std::filesystem::path& library);

}  // namespace zelvo
