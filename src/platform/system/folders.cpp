/*
 * Resolves the user's folders from the XDG variables, falling back to the home folder. An unusable
 * folder becomes a PlatformError that carries both a log text and a text for the user. A folder
 * named by an environment value counts only when it is absolute; the home folder comes from HOME,
 * else the password database. EnsurePrivateFolder makes or checks the single private level below a
 * parent made elsewhere. WindowsUserTempDir applies the Windows build's temporary-folder rule to a
 * registry store.
 */
#include "platform/system/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/registry/reg_values.h"

namespace zelvo {
namespace {

std::string WithSeparator(std::string folder) {
  // An empty text becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = ::getpwuid(::geteuid());
  if (user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  // No system error number goes with this failure, so 0 is passed.
  throw PlatformError("The home folder of the user is not known (HOME is not set)",
                      {"Не удалось определить домашнюю папку пользователя: переменная HOME не задана", 0});
}

// An environment variable that names an absolute folder, or nothing.
std::optional<std::string> FolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value gives nothing, since its first character is then not '/'.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

bool IsOwnFolder(const std::string& folder) {
  struct stat info {};
  // stat follows links, so a link to a folder the user owns also passes.
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

[[noreturn]] void FolderFailure(const std::filesystem::path& folder, int systemError) {
  // Keeps the system error number for the user's message; FolderRefused instead passes 0 with a
  // reason of its own.
  throw PlatformError("Cannot use the folder \"" + folder.string() + "\": " + std::strerror(systemError),
                      {"Не удаётся использовать папку " + QuotedForUser(folder), systemError});
}

[[noreturn]] void FolderRefused(const std::filesystem::path& folder, const std::string& logReason,
                                const std::string& userReason) {
  throw PlatformError("Cannot use the folder \"" + folder.string() + "\": " + logReason,
                      {"Не удаётся использовать папку " + QuotedForUser(folder) + ": " + userReason, 0});
}

}  // namespace

std::filesystem::path ExecutablePath() {
  std::error_code error;
  // /proc/self/exe is the Linux link to the running program's file; where it cannot be read, the
  // start fails here.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw PlatformError("Cannot find the program's own file: " + error.message(),
                        {"Не удалось найти файл самой программы", error.value()});
  }
  return executable;
}

std::string ExecutableFolder() { return WithSeparator(ExecutablePath().parent_path().string()); }

std::filesystem::path DefaultConfigFolder() {
  const auto config = FolderFromEnvironment("XDG_CONFIG_HOME");
  return std::filesystem::path(config ? *config : HomeFolder() + "/.config") / "zelvo";
}

std::filesystem::path UserDataFolder() {
  const auto data = FolderFromEnvironment("XDG_DATA_HOME");
  return data ? std::filesystem::path(*data) : std::filesystem::path(HomeFolder()) / ".local/share";
}

std::vector<std::filesystem::path> SystemDataFolders() {
  std::vector<std::filesystem::path> folders;
  const char* value = std::getenv("XDG_DATA_DIRS");
  std::string_view list = value != nullptr ? value : "";
  while (!list.empty()) {
    const std::string_view folder = list.substr(0, list.find(':'));
    if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);  // relative ones do not count
    // For "/a::rel:/b" the result is "/a" and "/b". The last entry has no ':', so size + 1 would
    // pass the end, and the removal is capped at the list's size.
    list.remove_prefix(std::min(list.size(), folder.size() + 1));
  }
  if (folders.empty()) folders = {"/usr/local/share", "/usr/share"};
  return folders;
}

std::optional<std::string> UserRuntimeFolder() {
  const auto runtime = FolderFromEnvironment("XDG_RUNTIME_DIR");
  if (runtime && IsOwnFolder(*runtime)) return WithSeparator(*runtime);
  return std::nullopt;
}

std::string UserCacheFolder() {
  const auto cache = FolderFromEnvironment("XDG_CACHE_HOME");
  return WithSeparator(cache ? *cache : HomeFolder() + "/.cache");
}

std::string GetUserTempDir() { return UserRuntimeFolder().value_or(UserCacheFolder()); }

void EnsurePrivateFolder(const std::filesystem::path& folderText) {
  // Without a trailing separator, so that lstat sees a link rather than its target.
  const std::filesystem::path folder = folderText.has_filename() ? folderText : folderText.parent_path();
  // The umask can only remove bits from 0700, so a folder made here is owner-only and is used
  // without further checks.
  if (::mkdir(folder.c_str(), 0700) == 0) return;
  if (errno != EEXIST) FolderFailure(folder, errno);
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) FolderFailure(folder, errno);
  if (S_ISLNK(info.st_mode)) FolderRefused(folder, "it is a symbolic link", "это символическая ссылка, а не папка");
  if (!S_ISDIR(info.st_mode)) FolderRefused(folder, "it is not a folder", "на её месте находится файл");
  if (info.st_uid != ::geteuid()) {
    FolderRefused(folder, "it belongs to another user", "она принадлежит другому пользователю");
  }
  // Judged by the permission bits, not by access(): the superuser passes access() for a
  // folder that the same program run by its owner could not use.
  const bool ownerCannotUse = (info.st_mode & S_IRWXU) != S_IRWXU;
  const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // Modes 0755 and 0700 are kept as they are. A mode of 0775 (group may write) or 0500 (owner
  // cannot write) is reset to 0700.
  if ((ownerCannotUse || othersMayWrite) && ::chmod(folder.c_str(), S_IRWXU) != 0) FolderFailure(folder, errno);
}

std::string WindowsUserTempDir(const RegistryStore& currentUser, std::string_view executableFolder,
                               const std::function<bool(const std::string&)>& folderExists) {
  constexpr size_t kUserProfileReferenceLength = 13;
  std::string buffer;
  buffer = ReadRegString(currentUser, "Volatile Environment\\HOMEDRIVE").value_or(buffer);
  const std::string homeDrive = buffer;
  buffer = ReadRegString(currentUser, "Volatile Environment\\HOMEPATH").value_or(buffer);
  const std::string homePath = buffer;
  buffer = ReadRegExpandString(currentUser, "Environment\\TEMP").value_or(buffer);
  const std::string temp = buffer.size() > kUserProfileReferenceLength ? buffer.substr(kUserProfileReferenceLength) : "";
  const std::string candidate = homeDrive + homePath + temp + "\\";
  if (folderExists(candidate)) return candidate;
  return std::string(executableFolder) + "Temp\\";
}

}  // namespace zelvo
