/*
 * Tests where the platform layer puts its folders: the owner-only folder that EnsurePrivateFolder
 * creates or repairs, and what it refuses; the temp, config and data folders chosen from the XDG
 * variables and HOME; the executable's folder; and the Windows temp folder built from registry
 * values. ScopedEnv gives each case its own variables and restores the process's afterwards.
 */
#include "platform/system/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/registry/reg_values.h"
#include "test_support.h"

namespace zelvo {
namespace {

using test::TempFolder;
using test::WriteFile;

// lstat reads a link's own mode rather than its target's. The mask keeps the permission and
// special bits and drops the file type.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  // The old value is saved before the change, and a null value unsets the variable. name_ keeps
  // the pointer it was given, so the name must outlive the object.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // A variable that was unset before is unset again, so a case leaves nothing behind for the next
  // one.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder others may write to, or one its owner cannot use, is set to owner-only. Judged
// by the permission bits, so that the test means the same when run as root.
TEST(FoldersTest, PrivateFolderIsMadeOwnerOnlyAndAnExistingOneIsRepaired) {
  TempFolder folder;
  EnsurePrivateFolder(folder / "new");
  EXPECT_EQ(ModeOf(folder / "new"), 0700u);
  // 0750 already gives the owner full rights and no one else write access, so it stays. 0777 lets
  // others write, and 0000, 0500, 0300 and 0600 each lack an owner right, so all of these become
  // 0700.
  for (const mode_t mode : {0777, 0000, 0500, 0300, 0600, 0750}) {
    SCOPED_TRACE(mode);
    const auto existing = folder / ("mode" + std::to_string(mode));
    std::filesystem::create_directory(existing);
    ::chmod(existing.c_str(), mode);
    // The trailing slash checks that a path written as a folder is treated like the bare name.
    EnsurePrivateFolder(existing.string() + "/");
    EXPECT_EQ(ModeOf(existing), mode == 0750 ? 0750u : 0700u);
  }
}

TEST(FoldersTest, PrivateFolderRefusesWhatItCannotTrust) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "target");
  std::filesystem::create_directory_symlink(folder / "target", folder / "link");
  WriteFile(folder / "file", "x");
  const struct {
    const char* name;
    const char* said;
  } cases[] = {
      {"link", "символическая ссылка"},
      {"link/", "символическая ссылка"},
      {"file", "файл"},
      {"missing/child", "Не удаётся использовать папку"},
  };
  // Each path must throw PlatformError whose text starts with the common prefix and names the
  // cause. "link/" must still be reported as a link and not followed.
  for (const auto& c : cases) {
    try {
      EnsurePrivateFolder(folder / c.name);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const PlatformError& error) {
      const UserFailure& failure = error.Failure();
      EXPECT_EQ(failure.Text.find("Не удаётся использовать папку «"), 0u) << failure.Text;
      EXPECT_NE(failure.Text.find(c.said), std::string::npos) << failure.Text;
    }
  }
  if (::geteuid() == 0) {  // only root can give a folder away to test the owner check
    std::filesystem::create_directory(folder / "foreign");
    ASSERT_EQ(::chown((folder / "foreign").c_str(), 65534, 65534), 0);
    EXPECT_THROW(EnsurePrivateFolder(folder / "foreign"), PlatformError);
  }
}

TEST(FoldersTest, UserFoldersFollowTheXdgVariables) {
  TempFolder folder;
  const std::string own = folder.Path().string();
  // Temp is XDG_RUNTIME_DIR only when it is absolute and exists, otherwise XDG_CACHE_HOME when
  // set, otherwise HOME/.cache, each with a trailing slash. Config is XDG_CONFIG_HOME/zelvo when
  // that is absolute, otherwise HOME/.config/zelvo.
  const struct {
    const char* runtime;
    const char* cache;
    const char* config;
    const char* home;
    std::string temp;
    std::string configFolder;
  } cases[] = {
      {own.c_str(), "/c", "/cfg", "/h", own + "/", "/cfg/zelvo"},
      {nullptr, "/c", nullptr, "/h", "/c/", "/h/.config/zelvo"},
      {"relative", nullptr, "relative", "/h", "/h/.cache/", "/h/.config/zelvo"},
      {"/no/such/folder", nullptr, nullptr, "/h", "/h/.cache/", "/h/.config/zelvo"},
  };
  for (const auto& c : cases) {
    const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime), cache("XDG_CACHE_HOME", c.cache),
        config("XDG_CONFIG_HOME", c.config), home("HOME", c.home);
    EXPECT_EQ(GetUserTempDir(), c.temp);
    EXPECT_EQ(DefaultConfigFolder(), std::filesystem::path(c.configFolder));
  }
}

TEST(FoldersTest, DataFoldersFollowTheXdgVariables) {
  using Folders = std::vector<std::filesystem::path>;
  // A relative XDG_DATA_HOME falls back to HOME/.local/share. XDG_DATA_DIRS is split at colons and
  // its relative and empty items are dropped; if it is unset, empty or left with no items, it
  // becomes /usr/local/share and /usr/share.
  const struct {
    const char* dataHome;
    const char* dataDirs;
    std::filesystem::path userData;
    Folders systemData;
  } cases[] = {
      {nullptr, nullptr, "/home/u/.local/share", {"/usr/local/share", "/usr/share"}},
      {"/data", "/opt/share:/usr/share", "/data", {"/opt/share", "/usr/share"}},
      {"relative", "", "/home/u/.local/share", {"/usr/local/share", "/usr/share"}},
      {nullptr, "relative::/srv/share:", "/home/u/.local/share", {"/srv/share"}},
      {nullptr, "relative", "/home/u/.local/share", {"/usr/local/share", "/usr/share"}},
  };
  for (const auto& c : cases) {
    const ScopedEnv home("HOME", "/home/u"), dataHome("XDG_DATA_HOME", c.dataHome), dataDirs("XDG_DATA_DIRS", c.dataDirs);
    EXPECT_EQ(UserDataFolder(), c.userData) << (c.dataHome ? c.dataHome : "(unset)");
    EXPECT_EQ(SystemDataFolders(), c.systemData) << (c.dataDirs ? c.dataDirs : "(unset)");
  }
}

TEST(FoldersTest, ExecutableFolderIsTheTestProgramsFolder) {
  const std::string folder = ExecutableFolder();
  // The folder ends in a slash and holds this test binary, platform_system_tests.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "platform_system_tests"));
}

TEST(WindowsTempDirTest, HomeDriveAndPathReplaceTheUserProfileReference) {
  // The expected results show %USERPROFILE% in TEMP replaced by HOMEDRIVE plus HOMEPATH. When the
  // candidate does not exist or TEMP is absolute, the result is the given base folder plus Temp\.
  const struct {
    const char* what;
    std::optional<std::string> homeDrive, homePath, temp;
    std::string existing;
    std::string result;
  } cases[] = {
      {"usual", "C:", "\\Documents and Settings\\user", "%USERPROFILE%\\Local Settings\\Temp",
       "C:\\Documents and Settings\\user\\Local Settings\\Temp\\",
       "C:\\Documents and Settings\\user\\Local Settings\\Temp\\"},
      {"candidate missing", "C:", "\\Documents and Settings\\user", "%USERPROFILE%\\Local Settings\\Temp", "",
       "D:\\Zelvo\\Temp\\"},
      {"absolute TEMP", "C:", "\\Users\\u", "C:\\Windows\\Temp", "C:\\Users\\u\\", "D:\\Zelvo\\Temp\\"},
      // A failed read leaves the previous text in the buffer, which is then used again.
      {"HOMEPATH missing", "C:", std::nullopt, "%USERPROFILE%\\Temp", "C:C:\\Temp\\", "C:C:\\Temp\\"},
      {"TEMP missing", "C:", "\\Documents and Settings\\user", std::nullopt,
       "C:\\Documents and Settings\\userd Settings\\user\\", "C:\\Documents and Settings\\userd Settings\\user\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    RegistryStore registry(folder / "settings.reg");
    if (c.homeDrive) WriteRegString(registry, "Volatile Environment\\HOMEDRIVE", *c.homeDrive);
    if (c.homePath) WriteRegString(registry, "Volatile Environment\\HOMEPATH", *c.homePath);
    // The value is stored with a terminating NUL, as an expandable registry string holds it.
    if (c.temp) WriteRegValue(registry, "Environment\\TEMP", RegType::ExpandString, *c.temp + '\0');
    std::string asked;
    // exists records the last path it was asked about and is true only for the case's existing
    // path. Every case must ask at least once.
    const auto exists = [&](const std::string& path) {
      asked = path;
      return path == c.existing;
    };
    EXPECT_EQ(WindowsUserTempDir(registry, "D:\\Zelvo\\", exists), c.result);
    EXPECT_FALSE(asked.empty());
  }
}

}  // namespace
}  // namespace zelvo
