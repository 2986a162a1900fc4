/*
 * Tests SettingsStore, which keeps the settings file and a hidden-artists list in a config folder.
 * It falls back to a list in the program folder when the user has none. LoadSettings fills an
 * AppState from the stored values, putting defaults in place of missing, empty or out-of-range
 * ones. SaveSettings writes the state and the chosen artist back and returns a SettingsSaveResult.
 * A failure in it is reported once, until a save succeeds again. The form position is saved and
 * loaded on its own, and a window closed maximised keeps its earlier bounds.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/text/lines.h"
#include "platform/registry/reg_values.h"
#include "test_support.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The product key with a backslash after it, so value paths can be appended.
const std::string kProduct = std::string(kProductKey) + "\\";

// The program folder exists before any test, so fallback lists can be put there. Arial at size 10
// are the defaults that LoadSettings falls back to.
class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() {
    std::filesystem::create_directories(program_);
    state_.FontInfo.DefFontName = "Arial";
    state_.FontInfo.DefFontSize = 10;
  }
  SettingsLocation Location() const { return {folder_ / "config", program_}; }

  // folder_ must be declared before program_, since program_ is built from it.
  TempFolder folder_;
  std::filesystem::path program_ = folder_ / "program";
  AppState state_;
};

TEST_F(SettingsStoreTest, FirstRunGivesTheDefaultsAndTheFirstSaveCreatesTheKeys) {
  SettingsStore store(Location());
  state_.ProgramInfo.ShowLogo = true;  // set by start-up; loading leaves it alone
  // With nothing stored, LoadSettings returns false and the state gets the defaults.
  EXPECT_FALSE(LoadSettings(state_, store));
  const ProgramTP& p = state_.ProgramInfo;
  EXPECT_FALSE(p.CheckNewVersion || p.SavePositionForm || p.SaveArtist || p.IconTray || p.MinToTray ||
               p.CloseToTray || p.SearchRegister || p.Up);
  EXPECT_TRUE(p.ShowLogo);
  EXPECT_EQ(state_.FontInfo.FontName, "Arial");
  EXPECT_EQ(state_.FontInfo.FontSize, 10);
  EXPECT_EQ(ColorToText(state_.FontInfo.ColorName), "000040");
  EXPECT_EQ(ColorToText(state_.FontInfo.ColorInfo), "3C20D9");
  EXPECT_EQ(ColorToText(state_.FontInfo.ColorText), "000080");
  EXPECT_EQ(ColorToText(state_.FontInfo.ColorRefrain), "000040");
  EXPECT_EQ(state_.WebSite, kDefaultWebSite);
  EXPECT_EQ(state_.TextKey, kDefaultTextKey);
  EXPECT_EQ(state_.HiddenArtists.Count(), 0u);
  EXPECT_FALSE(LoadFormPosition(store));
  EXPECT_EQ(ReadChosenArtist(store), "");

  // The first save creates the colour key. Only SaveFormPosition writes the Position key, so it is
  // still absent.
  EXPECT_TRUE(SaveSettings(state_, store, "").Saved());
  const RegistryTree& tree = store.Registry().Tree();
  EXPECT_TRUE(tree.HasKey(std::string(kProductKey) + "\\Font\\Color"));
  EXPECT_FALSE(tree.HasKey(std::string(kProductKey) + "\\Position"));
  // A separate store over the file proves the values reached the disk.
  const RegistryStore reread(Location().ConfigFolder / kSettingsFileName);
  EXPECT_EQ(ReadRegDWord(reread, kProduct + "ShowLogo"), 1u);
  EXPECT_EQ(ReadRegString(reread, kProduct + "Font\\Color\\ColorInfo"), "3C20D9");
  // The chosen artist is written even when it is empty.
  EXPECT_EQ(ReadRegString(reread, kProduct + "Chosen"), "");
}

// What is stored, what it loads as, and what the next save writes back.
TEST_F(SettingsStoreTest, StoredValuesLoadAndSaveBack) {
  // A value path under the product key, with its type and its raw bytes.
  struct Stored {
    std::string path;
    RegType type;
    std::string bytes;
  };
  const auto dword = [](std::uint32_t v) { return DWordBytes(v); };
  // Stored strings carry a terminating zero, so the helper adds one.
  const auto text = [](std::string t) { return t + '\0'; };
  // Each case stores one raw value, loads it into a fresh state, checks the result, saves, and
  // rereads the file. A flag is on only for dword 1; 2, or the text "1", loads as off and saves as
  // 0. Font size 0, an empty font name and an empty text key load as the defaults. A zoom over 400
  // becomes 100. The full-screen zoom is 150 when absent and does not follow the text zoom.
  // Colours accept a # and lower case, and are saved as six upper-case digits; a short colour
  // loads as black.
  const struct {
    const char* what;
    Stored stored;
    std::function<void(const AppState&)> check;
    std::string savedPath;
    std::optional<std::uint32_t> savedDWord;
    std::optional<std::string> savedText;
  } cases[] = {
      {"flag 1 is on", {"Up", RegType::DWord, dword(1)}, [](const AppState& s) { EXPECT_TRUE(s.ProgramInfo.Up); },
       "Up", 1u, std::nullopt},
      {"flag 2 is off", {"IconTray", RegType::DWord, dword(2)},
       [](const AppState& s) { EXPECT_FALSE(s.ProgramInfo.IconTray); }, "IconTray", 0u, std::nullopt},
      {"flag as text is off", {"SaveArtist", RegType::String, text("1")},
       [](const AppState& s) { EXPECT_FALSE(s.ProgramInfo.SaveArtist); }, "SaveArtist", 0u, std::nullopt},
      {"font size 0 is the default", {"Font\\FontSize", RegType::DWord, dword(0)},
       [](const AppState& s) { EXPECT_EQ(s.FontInfo.FontSize, 10); }, "Font\\FontSize", 10u, std::nullopt},
      {"font size kept", {"Font\\FontSize", RegType::DWord, dword(14)},
       [](const AppState& s) { EXPECT_EQ(s.FontInfo.FontSize, 14); }, "Font\\FontSize", 14u, std::nullopt},
      {"zoom kept", {"Font\\Zoom", RegType::DWord, dword(150)},
       [](const AppState& s) { EXPECT_EQ(s.TextZoom, 150); }, "Font\\Zoom", 150u, std::nullopt},
      {"zoom beyond 400 is normal", {"Font\\Zoom", RegType::DWord, dword(4000)},
       [](const AppState& s) { EXPECT_EQ(s.TextZoom, 100); }, "Font\\Zoom", 100u, std::nullopt},
      {"full screen zoom apart from the text's", {"Font\\FullScreenZoom", RegType::DWord, dword(200)},
       [](const AppState& s) { EXPECT_EQ(s.FullScreenZoom, 200); EXPECT_EQ(s.TextZoom, 100); },
       "Font\\FullScreenZoom", 200u, std::nullopt},
      {"full screen zoom absent is 150", {"Font\\Zoom", RegType::DWord, dword(90)},
       [](const AppState& s) { EXPECT_EQ(s.FullScreenZoom, 150); }, "Font\\FullScreenZoom", 150u, std::nullopt},
      {"full screen zoom beyond 400 is normal", {"Font\\FullScreenZoom", RegType::DWord, dword(4000)},
       [](const AppState& s) { EXPECT_EQ(s.FullScreenZoom, 100); }, "Font\\FullScreenZoom", 100u, std::nullopt},
      {"empty font name is the default", {"Font\\FontName", RegType::String, text("")},
       [](const AppState& s) { EXPECT_EQ(s.FontInfo.FontName, "Arial"); }, "Font\\FontName", std::nullopt, "Arial"},
      {"colour with #", {"Font\\Color\\ColorText", RegType::String, text("#3C20D9")},
       [](const AppState& s) { EXPECT_EQ(s.FontInfo.ColorText, MakeColor(0x3C, 0x20, 0xD9)); },
       "Font\\Color\\ColorText", std::nullopt, "3C20D9"},
      {"lower-case colour", {"Font\\Color\\ColorName", RegType::String, text("ff8000")},
       [](const AppState& s) { EXPECT_EQ(s.FontInfo.ColorName, MakeColor(0xFF, 0x80, 0x00)); },
       "Font\\Color\\ColorName", std::nullopt, "FF8000"},
      {"short colour is black", {"Font\\Color\\ColorRefrain", RegType::String, text("#12")},
       [](const AppState& s) { EXPECT_EQ(s.FontInfo.ColorRefrain, 0u); }, "Font\\Color\\ColorRefrain",
       std::nullopt, "000000"},
      {"web site kept", {"WebSite", RegType::String, text("https://lyrics.example")},
       [](const AppState& s) { EXPECT_EQ(s.WebSite, "https://lyrics.example"); }, "WebSite", std::nullopt,
       "https://lyrics.example"},
      {"empty text key is the default", {"TextKey", RegType::String, text("")},
       [](const AppState& s) { EXPECT_EQ(s.TextKey, kDefaultTextKey); }, "TextKey", std::nullopt,
       std::string(kDefaultTextKey)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // The store works on the temporary folder itself, so the file is reread from there.
    SettingsStore store(SettingsLocation{folder.Path(), program_});
    ASSERT_TRUE(WriteRegValue(store.Registry(), kProduct + c.stored.path, c.stored.type, c.stored.bytes));
    AppState state;
    state.FontInfo.DefFontName = "Arial";
    state.FontInfo.DefFontSize = 10;
    LoadSettings(state, store);
    c.check(state);
    SaveSettings(state, store, "");
    const RegistryStore reread(folder / std::string(kSettingsFileName));
    // Only the expected kind of value is checked for each case.
    if (c.savedDWord) {
      EXPECT_EQ(ReadRegDWord(reread, kProduct + c.savedPath), c.savedDWord);
    }
    if (c.savedText) {
      EXPECT_EQ(ReadRegString(reread, kProduct + c.savedPath), c.savedText);
    }
  }
}

TEST_F(SettingsStoreTest, ShowLogoIsWrittenButNotLoadedAndChosenIsAlwaysWritten) {
  SettingsStore store(Location());
  // The stored 0 is overwritten in the state by nothing: LoadSettings leaves ShowLogo as start-up
  // set it, and the save writes 1.
  WriteSettingInt(store, "", "ShowLogo", 0);
  state_.ProgramInfo.ShowLogo = true;
  LoadSettings(state_, store);
  EXPECT_TRUE(state_.ProgramInfo.ShowLogo);
  state_.ProgramInfo.SaveArtist = false;
  // ProgramInfo.Path is written as text under Path.
  state_.ProgramInfo.Path = "/opt/zelvo/";
  SaveSettings(state_, store, "\xC0\xEB\xE8\xF1\xE0");  // "Алиса"
  EXPECT_EQ(ReadSettingInt(store, "", "ShowLogo"), 1);
  EXPECT_EQ(ReadChosenArtist(store), "\xC0\xEB\xE8\xF1\xE0");
  EXPECT_EQ(ReadSettingStr(store, "", "Path"), "/opt/zelvo/");
  // Saving with an empty artist keeps the Chosen value, now empty.
  SaveSettings(state_, store, "");
  EXPECT_TRUE(RegValueExists(store.Registry(), kProduct + "Chosen"));
  EXPECT_EQ(ReadChosenArtist(store), "");
}

TEST_F(SettingsStoreTest, FormPositionIsRestoredOnlyWithAllFourEdgesSet) {
  // Negative edges are accepted. A left or top edge of 0 means no position, even when maximised.
  const struct {
    const char* what;
    std::int32_t left, top, right, bottom, winState;
    bool restored;
  } cases[] = {
      {"normal", 100, 50, 900, 650, 0, true},
      {"maximised", 100, 50, 900, 650, 1, true},
      {"on a monitor to the left", -1200, 50, -400, 650, 0, true},
      {"left edge at 0", 0, 50, 800, 650, 0, false},
      {"top edge at 0 and maximised", 100, 0, 900, 600, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    SettingsStore store(SettingsLocation{folder.Path(), program_});
    // Edges are saved as not maximised. WinState is then overwritten, so the maximised flag comes
    // from the case.
    SaveFormPosition(store, FormPlacement{{c.left, c.top, c.right, c.bottom}, false});
    WriteSettingInt(store, "Position", "WinState", c.winState);
    // A new store reads the file, so only what reached the disk counts.
    const auto placement = LoadFormPosition(SettingsStore(SettingsLocation{folder.Path(), program_}));
    ASSERT_EQ(placement.has_value(), c.restored);
    if (c.restored) {
      EXPECT_EQ(*placement, (FormPlacement{{c.left, c.top, c.right, c.bottom}, c.winState != 0}));
    }
  }
}

TEST_F(SettingsStoreTest, WindowClosedMaximisedKeepsItsEarlierBounds) {
  SettingsStore store(Location());
  // The second save is maximised: it records the flag but keeps the bounds from the first save.
  SaveFormPosition(store, FormPlacement{{10, 20, 810, 620}, false});
  SaveFormPosition(store, FormPlacement{{0, 0, 1920, 1080}, true});
  EXPECT_EQ(LoadFormPosition(store), (FormPlacement{{10, 20, 810, 620}, true}));
}

TEST_F(SettingsStoreTest, HiddenListIsWindows1251WithCrLfAndAnEmptyListIsAnEmptyFile) {
  SettingsStore store(Location());
  const auto file = Location().ConfigFolder / kHiddenListFileName;
  // An empty list still writes the list file, with zero bytes.
  EXPECT_TRUE(SaveSettings(state_, store, "").Saved());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);

  state_.HiddenArtists.Add("Queen");
  state_.HiddenArtists.Add("\xDF\xED\xE0");  // "Яна"
  state_.HiddenArtists.Add("Abba");
  EXPECT_TRUE(SaveSettings(state_, store, "").Saved());
  const std::string bytes = ReadFile(file);
  // The file follows the list's own order, which puts Abba before Queen although Queen was added
  // first.
  EXPECT_EQ(bytes, JoinLines(state_.HiddenArtists.Items()));  // in the list's order
  // Each of the three names ends with CR LF.
  EXPECT_EQ(bytes.size(), std::string("Queen\r\n\xDF\xED\xE0\r\nAbba\r\n").size());
  EXPECT_NE(bytes.find("\xDF\xED\xE0\r\n"), std::string::npos);
  EXPECT_LT(bytes.find("Abba\r\n"), bytes.find("Queen\r\n"));

  // Loading replaces the existing list, so "stale" is gone.
  AppState loaded;
  loaded.HiddenArtists.Add("stale");
  LoadSettings(loaded, store);
  EXPECT_EQ(loaded.HiddenArtists.Items(), state_.HiddenArtists.Items());
}

TEST_F(SettingsStoreTest, HiddenListFromTheProgramFolderIsReadWhenTheUserHasNone) {
  // The fallback list uses LF, CR and CR LF line ends. "abba" repeats "ABBA" in another case and
  // is dropped, so two names remain.
  WriteFile(program_ / std::string(kHiddenListFileName), "Queen\nABBA\rabba\r\n");
  {
    SettingsStore store(Location());
    LoadSettings(state_, store);
    EXPECT_EQ(state_.HiddenArtists.Items(), (std::vector<std::string>{"ABBA", "Queen"}));
    // The save writes the user's own list, so later changes to the program folder's copy are
    // ignored.
    SaveSettings(state_, store, "");
  }
  WriteFile(program_ / std::string(kHiddenListFileName), "Other\r\n");
  AppState again;
  LoadSettings(again, SettingsStore(Location()));
  EXPECT_EQ(again.HiddenArtists.Items(), (std::vector<std::string>{"ABBA", "Queen"}));
}

// A hidden list that cannot be written does not stop the other settings, and the user is
// told once, not at every save, until a save succeeds again.
TEST_F(SettingsStoreTest, UnwritableHiddenListIsReportedOnceAndTheRestIsSaved) {
  SettingsStore store(Location());
  // A folder with a file inside stands at the list's path, so the list cannot be written over it.
  std::filesystem::create_directories(Location().ConfigFolder / kHiddenListFileName);  // a folder in the way
  WriteFile(Location().ConfigFolder / kHiddenListFileName / "keep", "x");
  state_.ProgramInfo.Up = true;
  const SettingsSaveResult first = SaveSettings(state_, store, "");
  EXPECT_TRUE(first.ToReport);
  // The settings part has no failure, and the list part has one.
  EXPECT_FALSE(first.Settings);
  ASSERT_TRUE(first.HiddenList);
  // Message takes a function that turns a code into text; a fixed text keeps the check independent
  // of the system.
  const std::string message = first.Message([](int) { return "причина"; });
  EXPECT_EQ(message.find("Не удалось сохранить список скрытых исполнителей"), 0u) << message;
  EXPECT_NE(message.find("Остальные настройки сохранены."), std::string::npos) << message;
  EXPECT_EQ(ReadRegDWord(RegistryStore(Location().ConfigFolder / kSettingsFileName), kProduct + "Up"), 1u);
  // The same failure is not reported again at the next save.
  const SettingsSaveResult again = SaveSettings(state_, store, "");
  EXPECT_FALSE(again.Saved());
  EXPECT_FALSE(again.ToReport);

  // With the blocker gone the save succeeds, which rearms the report: blocking again is reported
  // anew.
  std::filesystem::remove_all(Location().ConfigFolder / kHiddenListFileName);
  EXPECT_TRUE(SaveSettings(state_, store, "").Saved());
  std::filesystem::remove(Location().ConfigFolder / kHiddenListFileName);
  std::filesystem::create_directories(Location().ConfigFolder / kHiddenListFileName / "again");
  EXPECT_TRUE(SaveSettings(state_, store, "").ToReport);
}

// On a full disk neither file can be written: the message says so for both, never that
// anything was saved, and both files keep what they held.
TEST_F(SettingsStoreTest, SavingOnAFullDiskSaysWhatWasNotSavedAndKeepsTheStoredFiles) {
  state_.HiddenArtists.Add("Queen");
  {
    SettingsStore store(Location());
    // The first save writes both files, so there is something on disk to keep.
    ASSERT_TRUE(SaveSettings(state_, store, "").Saved());
  }
  const auto settingsFile = Location().ConfigFolder / kSettingsFileName;
  const auto listFile = Location().ConfigFolder / kHiddenListFileName;
  const std::string settingsBefore = ReadFile(settingsFile);
  const std::string listBefore = ReadFile(listFile);

  SettingsStore store(Location());
  LoadSettings(state_, store);
  state_.ProgramInfo.Up = true;
  state_.HiddenArtists.Add("Abba");
  SettingsSaveResult result;
  {
    const test::FileSizeLimit fullDisk(0);
    // Both files are written within the limit, so both saves fail.
    result = SaveSettings(state_, store, "");
  }
  EXPECT_TRUE(result.ToReport);
  const std::string message = result.Message([](int) { return "причина"; });
  EXPECT_NE(message.find("Не удалось сохранить настройки в файл «" + settingsFile.string() + "»"), std::string::npos)
      << message;
  EXPECT_NE(message.find("Не удалось сохранить список скрытых исполнителей"), std::string::npos) << message;
  // No part of the message claims that anything was saved.
  EXPECT_EQ(message.find("сохранены"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(settingsFile), settingsBefore);
  EXPECT_EQ(ReadFile(listFile), listBefore);
  // Once the limit is gone, a save writes the changed list.
  EXPECT_TRUE(SaveSettings(state_, store, "").Saved());
  EXPECT_NE(ReadFile(listFile), listBefore);
}

// A hidden list that is a FIFO, a link to a device or megabytes long is not read: the start
// does not wait, the list stays empty, the user is told, and the next save renames it
// instead of writing over it.
TEST_F(SettingsStoreTest, SpecialOrHugeHiddenListIsNotReadAndIsKeptAside) {
  // make puts a FIFO, a link to the device, or a list one byte over kMaxHiddenListSize at the
  // list's path. said is the fragment the failure must contain.
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
  } cases[] = {
      {"FIFO", [](const auto& file) { ASSERT_TRUE(test::MakeFifo(file)); }, "не обычный файл"},
      {"link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "не обычный файл"},
      {"several megabytes", [](const auto& file) { WriteFile(file, std::string(kMaxHiddenListSize + 1, 'a')); },
       "больше 8 МБ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const SettingsLocation location{folder / "config", program_};
    std::filesystem::create_directories(location.ConfigFolder);
    const auto file = location.ConfigFolder / kHiddenListFileName;
    c.make(file);
    SettingsStore store(location);
    AppState state;
    LoadSettings(state, store);
    EXPECT_EQ(state.HiddenArtists.Count(), 0u);
    // The settings file is simply absent, so the list gives the only load failure.
    const std::vector<UserFailure> failures = store.LoadFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].Text.find(file.string()), std::string::npos) << failures[0].Text;
    EXPECT_NE(failures[0].Text.find(c.said), std::string::npos) << failures[0].Text;

    state.HiddenArtists.Add("Queen");
    // The save writes a new regular file holding only the new list.
    EXPECT_TRUE(SaveSettings(state, store, "").Saved());
    EXPECT_EQ(ReadFile(file), "Queen\r\n");
    // symlink_status checks the backup entry itself, so a moved link counts without being
    // followed.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".bak")));
  }
}

}  // namespace
}  // namespace zelvo
