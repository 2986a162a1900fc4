/*
 * Drives DecideStartup against the real PosixPlatform inside a private temporary folder, recording
 * each message dialog and counting splash calls. The cases fix the order of checks: the temporary
 * folder and the instance lock come before the splash, the splash comes before the library checks,
 * and any failure ends the start with one message. The library is searched next to the program,
 * then in the user's data folder, then in the shared folders, unless -library[...] names a file. A
 * second process started from the test helper holds the instance lock or the library when a case
 * needs that.
 */
#include "platform/startup/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "platform/registry/reg_values.h"
#include "platform/startup/posix_platform.h"
#include "test_support.h"

namespace zelvo {
namespace {

using test::HelperProcess;
using test::TempFolder;
using test::WriteFile;

// The defaulted equality lets whole vectors of shown messages be compared in one expectation.
struct ShownMessage {
  std::string Title;
  std::string Text;
  MessageKind Kind;
  bool operator==(const ShownMessage&) const = default;
};

// Stands in for the user-facing dialog; each message is appended in call order, so a test can
// check both how many were shown and which ones.
class RecordingDialog : public MessageDialog {
 public:
  void ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) override {
    shown.push_back({std::string(title), std::string(text), kind});
  }
  std::vector<ShownMessage> shown;
};

const ShownMessage kAlreadyRunning{"Информация", "Программа уже запущена!", MessageKind::Information};
// The message names every place the library was looked for.
ShownMessage MissingMessage(const std::vector<std::filesystem::path>& places, const std::string& name = "zelvo.dat") {
  // Lines are joined with \r\n, and the searched places follow in search order, one per line.
  std::string text = "Отсутствует файл " + name + "\r\nПрограмма не может быть запущена\r\n\r\nФайл искали здесь:";
  for (const auto& place : places) text += "\r\n" + place.string();
  return {"Ошибка!", text, MessageKind::Error};
}
const ShownMessage kInUse{"Ошибка!", "Файл zelvo.dat используется другим процессом\r\nПрограмма не может быть запущена",
                          MessageKind::Error};

// The real POSIX services over a folder of their own: the program folder, the user's
// configuration, lock and temporary folders.
class StartupTest : public ::testing::Test {
 protected:
  // Only these four folders exist at first; data and share are absent, so those library places
  // hold nothing unless a test creates them.
  StartupTest() {
    for (const char* name : {"program", "config", "lock", "temp"}) std::filesystem::create_directory(folder_ / name);
  }
  // The program and temporary folders are passed as strings ending in "/", while the other places
  // are paths; the shared folders are a list with one entry.
  PlatformPaths Paths(const std::string& lockFolder = "lock") const {
    return PlatformPaths{(folder_ / "program").string() + "/", folder_ / "config", folder_ / lockFolder,
                         (folder_ / "temp").string() + "/", folder_ / "data", {folder_ / "share"}};
  }
  // This process keeps an instance lock it takes until it ends, so each start that is to
  // succeed within one test needs a lock folder of its own.
  std::unique_ptr<PosixPlatform> Platform(std::vector<std::string> arguments = {},
                                          const std::string& lockFolder = "lock") {
    // The lock folder is created on demand, because each case may name its own.
    std::filesystem::create_directories(folder_ / lockFolder);
    // The program name goes first, as argv[0] would.
    arguments.insert(arguments.begin(), "zelvo");
    // All platforms of one fixture share dialog_, so messages from several starts collect in one
    // list.
    return std::make_unique<PosixPlatform>(Paths(lockFolder), CommandLine(arguments, "zelvo"), dialog_);
  }
  void PutLibrary() { WriteFile(folder_ / "program" / "zelvo.dat", "ZELVO"); }
  // Writes into the fixture's state_, so each call replaces what an earlier start stored there.
  StartupDecision Decide(PlatformServices& services) {
    return DecideStartup(state_, services, [this] { ++splashShown_; });
  }

  TempFolder folder_;
  RecordingDialog dialog_;
  AppState state_;
  int splashShown_ = 0;
};

TEST_F(StartupTest, StateGetsItsFirstValuesAndAPrivateTemporaryFolder) {
  PutLibrary();
  auto platform = Platform();
  const StartupDecision decision = Decide(*platform);
  EXPECT_TRUE(decision.CreateMainWindow);
  EXPECT_TRUE(dialog_.shown.empty());
  EXPECT_EQ(decision.LibraryFile, folder_ / "program" / "zelvo.dat");
  EXPECT_EQ(state_.ProgramInfo.Path, Paths().ExecutableFolder);
  // The temporary folder is named after the program and version inside the user temp folder, and
  // it ends in "/" so file names can be appended directly.
  const std::string temp = (folder_ / "temp" / "Zelvo_v2.1").string() + "/";
  EXPECT_EQ(state_.ProgramInfo.TempPath, temp);
  EXPECT_EQ(state_.TempImageFile, temp + "zelvo_2.1.jpg");
  struct stat info {};
  ASSERT_EQ(::stat(temp.c_str(), &info), 0);
  // Only the permission bits are compared: owner-only access is required.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(state_.FontInfo.DefFontName, "Arial");
  EXPECT_EQ(state_.FontInfo.DefFontSize, 10);
  EXPECT_EQ(state_.FontInfo.FontName, "");
  EXPECT_EQ(state_.FontInfo.FontSize, 0);
  EXPECT_EQ(state_.DataFileName, "zelvo.dat");
}

TEST_F(StartupTest, SplashFollowsShowLogoAndTheNoLogoSwitch) {
  PutLibrary();
  const struct {
    const char* what;
    std::optional<RegValue> showLogo;
    std::vector<std::string> arguments;
    bool splash;
  } cases[] = {
      {"first run", std::nullopt, {}, true},
      {"ShowLogo 1", RegValue{4, DWordBytes(1)}, {}, true},
      {"ShowLogo 0", RegValue{4, DWordBytes(0)}, {}, false},
      {"ShowLogo 2", RegValue{4, DWordBytes(2)}, {}, false},
      {"ShowLogo as text", RegValue{1, std::string("1\0", 2)}, {}, false},
      {"-nologo", std::nullopt, {"-nologo"}, false},
      {"-nologo after the update file", RegValue{4, DWordBytes(1)}, {"-updatefile[/tmp/u.udt]", "-nologo"}, false},
      {"-NoLogo does not count", std::nullopt, {"-NoLogo"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the configuration leaves ShowLogo unset unless the case sets it.
    std::filesystem::remove_all(folder_ / "config");
    // Each case needs its own lock folder, because this process keeps the lock of an earlier
    // successful start.
    auto platform = Platform(c.arguments, std::string("lock-") + c.what);
    // The value is stored before DecideStartup, which reads it.
    if (c.showLogo) platform->Settings().Registry().SetValue(kProductKey, "ShowLogo", *c.showLogo);
    AppState state;
    int splashShown = 0;
    const StartupDecision decision = DecideStartup(state, *platform, [&] { ++splashShown; });
    EXPECT_TRUE(decision.CreateMainWindow);
    EXPECT_EQ(decision.SplashShown, c.splash);
    EXPECT_EQ(splashShown, c.splash ? 1 : 0);
    // Only an unset value or DWORD 1 leaves ShowLogo true: DWORD 2 or the text "1" turn it false.
    // -nologo hides the splash without changing ShowLogo, and the switch is matched
    // case-sensitively, so -NoLogo still shows it.
    EXPECT_EQ(state.ProgramInfo.ShowLogo, !c.showLogo || c.showLogo->Data == DWordBytes(1));
  }
}

TEST_F(StartupTest, SecondInstanceIsToldAndEndsBeforeTheSplash) {
  PutLibrary();
  // The helper takes the same lock folder and name that the platform below uses, then reports
  // "started" once it holds the lock.
  HelperProcess first({"lock", (folder_ / "lock").string(), "Zelvo v2.1"});
  ASSERT_EQ(first.ReadLine(), "started");
  auto platform = Platform();
  const StartupDecision decision = Decide(*platform);
  EXPECT_FALSE(decision.CreateMainWindow);
  EXPECT_TRUE(decision.AlreadyRunning);
  // The lock is checked before the splash, so a second instance never shows it.
  EXPECT_EQ(splashShown_, 0);
  EXPECT_EQ(dialog_.shown, std::vector<ShownMessage>{kAlreadyRunning});
}

TEST_F(StartupTest, MissingLibraryNextToTheProgramEndsTheStart) {
  // A library in the current folder does not count: the one next to the program is opened.
  const auto cwd = std::filesystem::current_path();
  // The current folder is switched to one holding a library, to prove the search ignores it; it is
  // restored before the expectations so a failure cannot leave it changed.
  std::filesystem::current_path(folder_.Path());
  WriteFile(folder_ / "zelvo.dat", "ZELVO");
  auto platform = Platform({"-nologo"});
  const StartupDecision decision = Decide(*platform);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(decision.CreateMainWindow);
  // With nothing in any place, all three are listed: program folder, then user data, then shared.
  EXPECT_EQ(dialog_.shown, std::vector<ShownMessage>{MissingMessage({folder_ / "program" / "zelvo.dat",
                                                                     folder_ / "data" / "zelvo" / "zelvo.dat",
                                                                     folder_ / "share" / "zelvo" / "zelvo.dat"})});
}

TEST_F(StartupTest, LibraryIsTakenFromTheFirstPlaceThatHoldsOne) {
  const auto user = folder_ / "data" / "zelvo" / "zelvo.dat";
  const auto system = folder_ / "share" / "zelvo" / "zelvo.dat";
  const auto named = folder_ / "named.dat";
  for (const auto& file : {user, system, named}) {
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, "ZELVO");
  }
  // With all three files present, the user's data copy wins.
  EXPECT_EQ(Decide(*Platform({"-nologo"}, "lock-user")).LibraryFile, user);
  EXPECT_EQ(state_.LibraryFile, user);
  // A library found in the user's data folder is itself the user's copy, so no separate copy path
  // is set.
  EXPECT_TRUE(state_.LibraryUserCopy.empty());  // the user's own copy is written in place
  std::filesystem::remove(user);
  EXPECT_EQ(Decide(*Platform({"-nologo"}, "lock-system")).LibraryFile, system);
  // An explicit -library[...] path takes precedence even though the shared copy is still present.
  EXPECT_EQ(Decide(*Platform({"-nologo", "-library[" + named.string() + "]"}, "lock-named")).LibraryFile, named);
  EXPECT_TRUE(dialog_.shown.empty());

  std::filesystem::remove(named);
  EXPECT_FALSE(Decide(*Platform({"-nologo", "-library[" + named.string() + "]"}, "lock-missing")).CreateMainWindow);
  // For a named file, only that file is listed, and the message uses its own name.
  EXPECT_EQ(dialog_.shown, std::vector<ShownMessage>{MissingMessage({named}, "named.dat")});
}

TEST_F(StartupTest, LibraryHeldByAnotherProgramEndsTheStart) {
  PutLibrary();
  // The helper keeps the library open until it ends and prints "held" once the file is open.
  HelperProcess holder({"hold-shared", (folder_ / "program" / "zelvo.dat").string()});
  ASSERT_EQ(holder.ReadLine(), "held");
  auto platform = Platform();
  const StartupDecision decision = Decide(*platform);
  EXPECT_FALSE(decision.CreateMainWindow);
  EXPECT_EQ(splashShown_, 1);  // the splash comes before the library checks
  EXPECT_EQ(dialog_.shown, std::vector<ShownMessage>{kInUse});
}

TEST_F(StartupTest, UnusableTemporaryFolderEndsTheStartWithAMessage) {
  PutLibrary();
  // A plain file occupies the temporary folder's name.
  WriteFile(folder_ / "temp" / "Zelvo_v2.1", "a file in the way");
  auto platform = Platform();
  const StartupDecision decision = Decide(*platform);
  EXPECT_FALSE(decision.CreateMainWindow);
  // The temporary folder is checked before the splash, so this failure shows no splash.
  EXPECT_EQ(splashShown_, 0);
  const std::string folder = (folder_ / "temp" / "Zelvo_v2.1").string();
  EXPECT_EQ(dialog_.shown, (std::vector<ShownMessage>{{"Ошибка!",
                                                       "Не удаётся использовать папку «" + folder +
                                                           "»: на её месте находится файл.\r\nПрограмма не может быть запущена",
                                                       MessageKind::Error}}));
}

// The folder of an earlier run that its owner can no longer use is repaired, not refused.
TEST_F(StartupTest, TemporaryFolderItsOwnerCannotUseIsRepaired) {
  PutLibrary();
  const auto temp = folder_ / "temp" / "Zelvo_v2.1";
  std::filesystem::create_directory(temp);
  ::chmod(temp.c_str(), 0);
  auto platform = Platform({"-nologo"});
  EXPECT_TRUE(Decide(*platform).CreateMainWindow);
  EXPECT_TRUE(dialog_.shown.empty());
  struct stat info {};
  ASSERT_EQ(::stat(temp.c_str(), &info), 0);
  // The folder is reset to owner-only access rather than refused.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A lock file in the way ends the start with its cause, instead of letting the start go on
// and a second one fail later with "zelvo.dat is in use".
TEST_F(StartupTest, LockFileThatCannotWorkEndsTheStartWithItsCause) {
  PutLibrary();
  const auto lock = folder_ / "lock" / "Zelvo v2.1.lock";
  // The lock file's name is the program name with ".lock"; a symbolic link there has to be refused
  // rather than followed.
  std::filesystem::create_symlink(folder_ / "elsewhere", lock);
  auto platform = Platform();
  const StartupDecision decision = Decide(*platform);
  EXPECT_FALSE(decision.CreateMainWindow);
  EXPECT_EQ(splashShown_, 0);
  EXPECT_EQ(dialog_.shown,
            (std::vector<ShownMessage>{{"Ошибка!",
                                        "Не удаётся проверить, не запущена ли программа уже: файл блокировки «" +
                                            lock.string() +
                                            "» является символической ссылкой; удалите её.\r\nПрограмма не может быть запущена",
                                        MessageKind::Error}}));
}

TEST(PosixPlatformTest, ServicesOfTheRunningProgramUseItsArgumentsAndTheUsersFolders) {
  TempFolder folder;
  ::setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  RecordingDialog dialog;
  const char* withoutArguments[] = {"zelvo"};
  const auto bare = PosixPlatform::FromProcess(1, withoutArguments, dialog);
  // The command tail and executable folder follow the running test binary, not the "zelvo" passed
  // in, while the user temp and settings follow the XDG variables set above.
  EXPECT_EQ(bare->Commands().GetCommandTail(), "platform_startup_tests");
  EXPECT_EQ(bare->GetUserTempDir(), folder.Path().string() + "/");
  EXPECT_EQ(bare->Settings().Registry().File(), folder / "config" / "zelvo" / "settings.reg");
  EXPECT_TRUE(std::filesystem::exists(bare->ExecutableFolder() + "platform_startup_tests"));
  // The first check takes the lock and creates its file in the runtime folder.
  EXPECT_FALSE(bare->IsAlreadyRunning("Zelvo v2.1"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Zelvo v2.1.lock"));

  const char* withArguments[] = {"zelvo", "-updatefile[/home/u/My", "Updates/a.udt]"};
  const auto platform = PosixPlatform::FromProcess(3, withArguments, dialog);
  // Arguments are joined with one space before the switch is parsed, so a path split by the shell
  // across two arguments comes back whole.
  EXPECT_EQ(UpdateFileFromCommandLine(platform->Commands()), "/home/u/My Updates/a.udt");
  // The lock taken above is still held by this process, so the second platform sees a running
  // instance.
  EXPECT_TRUE(platform->IsAlreadyRunning("Zelvo v2.1"));
}

}  // namespace
}  // namespace zelvo
