#pragma once
// Where the program keeps its files for the current user, and the private folders it makes.
// Folder texts returned here end with a separator.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/system/platform_error.h"

namespace zelvo {

// The running executable's file, and its folder with a trailing separator.
std::filesystem::path ExecutablePath();
std::string ExecutableFolder();

// $XDG_CONFIG_HOME/zelvo, else ~/.config/zelvo: the settings and the hidden-artist list.
std::filesystem::path DefaultConfigFolder();

// $XDG_DATA_HOME, else ~/.local/share: the user's own data (an updated copy of the library).
std::filesystem::path UserDataFolder();
// The absolute folders of $XDG_DATA_DIRS in order; when it names none, /usr/local/share and
// /usr/share: the data that installed packages share among users.
std::vector<std::filesystem::path> SystemDataFolders();

// $XDG_RUNTIME_DIR when it is an absolute folder owned by the user.
std::optional<std::string> UserRuntimeFolder();
// $XDG_CACHE_HOME, else ~/.cache.
std::string UserCacheFolder();

// The user's temporary folder: $XDG_RUNTIME_DIR when it is an absolute folder owned by the
// user, else the cache folder ($XDG_CACHE_HOME, else ~/.cache). With a trailing separator.
std::string GetUserTempDir();

// Makes `folder` (one level) with owner-only permissions, or checks an existing one: it
// must be a real folder (not a link) owned by the user. One that its owner cannot read,
// write or enter, or that others may write to, is set to owner-only permissions. Throws
// PlatformError naming the folder and the reason.
void EnsurePrivateFolder(const std::filesystem::path& folder);

// The temporary-folder rule of the Windows build: HOMEDRIVE + HOMEPATH (from "Volatile
// Environment") + TEMP (from "Environment") without its first 13 characters, the length of
// the usual leading %USERPROFILE%, + "\". A read that fails leaves the previous read's text
// in place, which is then used again. When that folder does not exist (`folderExists`), the
// result is the executable's folder + "Temp\", which the caller creates.
std::string WindowsUserTempDir(const RegistryStore& currentUser, std::string_view executableFolder,
                               const std::function<bool(const std::string&)>& folderExists);

}  // namespace zelvo
