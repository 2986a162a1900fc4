/*
 * Reads and writes the program's settings as registry values below kProductKey, through the
 * RegistryStore that owns the settings file, and keeps the hidden-artist list in a file of its
 * own. LoadSettings fills AppState from tables of flags, colours and site texts, using defaults
 * for empty or zero values. SaveSettings writes them all in one batch, then saves the hidden list,
 * and marks the result for reporting only when a failure is new since the last save. A hidden list
 * in the config folder that could not be read is remembered, so the next save renames it aside
 * instead of overwriting it.
 */
#include "platform/settings/settings_store.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/io/atomic_file.h"
#include "core/text/lines.h"
#include "platform/registry/numbered_backups.h"
#include "platform/registry/reg_values.h"
#include "core/io/regular_file.h"
#include "core/pages/zoom_steps.h"

namespace zelvo {
namespace {

constexpr std::string_view kFontKey = "Font";
constexpr std::string_view kColorKey = "Font\\Color";
constexpr std::string_view kPositionKey = "Position";

// The path ends with the value name; e.g. "Font" and "FontSize" give kProductKey\Font\FontSize,
// and an empty subkey puts the value right below kProductKey.
std::string SettingPath(std::string_view subkey, std::string_view name) {
  std::string path(kProductKey);
  if (!subkey.empty()) path += "\\" + std::string(subkey);
  return path + "\\" + std::string(name);
}

// The flags that LoadSettings reads; "ShowLogo" is read at start-up only, written here.
struct FlagSetting {
  std::string_view Name;
  bool ProgramTP::*Field;
};
constexpr std::array<FlagSetting, 8> kLoadedFlags{{
    {"CheckNewVersion", &ProgramTP::CheckNewVersion},
    {"SavePositionForm", &ProgramTP::SavePositionForm},
    {"IconTray", &ProgramTP::IconTray},
    {"MinToTray", &ProgramTP::MinToTray},
    {"CloseToTray", &ProgramTP::CloseToTray},
    {"Up", &ProgramTP::Up},
    {"SaveArtist", &ProgramTP::SaveArtist},
    {"SearchRegister", &ProgramTP::SearchRegister},
}};

struct ColorSetting {
  std::string_view Name;
  TColor FontTP::*Field;
  // Used when the stored text is empty or missing.
  std::string_view DefaultText;
};
constexpr std::array<ColorSetting, 4> kColors{{
    {"ColorName", &FontTP::ColorName, "000040"},
    {"ColorInfo", &FontTP::ColorInfo, "3C20D9"},
    {"ColorText", &FontTP::ColorText, "000080"},
    {"ColorRefrain", &FontTP::ColorRefrain, "000040"},
}};

struct SiteSetting {
  std::string_view Name;
  std::string AppState::*Field;
  std::string_view DefaultText;
};
const std::array<SiteSetting, 2> kSiteSettings{{
    {"WebSite", &AppState::WebSite, kDefaultWebSite},
    {"TextKey", &AppState::TextKey, kDefaultTextKey},
}};

// An empty setting and a missing one both give the fallback.
std::string TextOr(std::string text, std::string_view fallback) {
  return text.empty() ? std::string(fallback) : text;
}

}  // namespace

// The settings failure comes first, then the hidden-list failure. When only the list failed, a
// sentence is added telling the user that the other settings were saved.
std::string SettingsSaveResult::Message(const std::function<std::string(int)>& reasonText) const {
  std::vector<UserFailure> lines;
  if (Settings) lines.push_back(*Settings);
  if (HiddenList) lines.push_back(*HiddenList);
  std::string message = JoinMessages(lines, reasonText);
  if (!Settings && HiddenList) message += "\r\nОстальные настройки сохранены.";
  return message;
}

SettingsStore::SettingsStore(SettingsLocation location)
    : location_(std::move(location)), registry_(location_.ConfigFolder / kSettingsFileName) {}

namespace {

UserFailure UnreadListFailure(const std::filesystem::path& file, const RegularFileRead& read) {
  const std::string name = "Список скрытых исполнителей " + QuotedForUser(file);
  constexpr std::string_view kKeptAside = "; при сохранении списка он будет переименован, а не перезаписан";
  // A file that is not regular or is too large carries system error 0 and says it will be renamed
  // on saving; any other problem carries the system error. The size limit is shown in whole
  // megabytes.
  switch (read.Problem) {
    case FileReadProblem::NotRegularFile:
      return {name + " не прочитан, так как это не обычный файл" + std::string(kKeptAside), 0};
    case FileReadProblem::TooLarge:
      return {name + " не прочитан, так как он больше " + std::to_string(kMaxHiddenListSize / (1024 * 1024)) +
                  " МБ" + std::string(kKeptAside),
              0};
    default:
      return {"Не удалось прочитать список скрытых исполнителей " + QuotedForUser(file), read.SystemError};
  }
}

}  // namespace

void SettingsStore::LoadHiddenArtists(SortedTextList& hiddenArtists) const {
  hiddenListLoadFailure_.reset();
  unreadHiddenList_.clear();
  // The config folder is tried before the program folder. The first file that is not missing
  // decides, whether it reads or fails; hiddenArtists stays as it is when neither file exists or
  // the read fails.
  for (const std::filesystem::path& folder : {location_.ConfigFolder, location_.ProgramFolder}) {
    const std::filesystem::path file = folder / kHiddenListFileName;
    RegularFileRead read = ReadRegularFile(file, kMaxHiddenListSize);
    if (read.Problem == FileReadProblem::Missing) continue;
    if (read.Problem == FileReadProblem::None) {
      hiddenArtists.Assign(SplitLines(read.Bytes));
    } else {
      hiddenListLoadFailure_ = UnreadListFailure(file, read);
      // Only a list in the config folder is marked to be set aside, as saving writes only there.
      if (folder == location_.ConfigFolder) unreadHiddenList_ = file;
    }
    return;
  }
}

std::optional<UserFailure> SettingsStore::SetUnreadListAside() {
  const std::filesystem::path backup = NextBackupName(unreadHiddenList_);
  // ENOENT counts as success, since the file is already gone. On another error the path stays
  // marked, so the next save tries again, and nothing is written.
  if (std::rename(unreadHiddenList_.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
    const int error = errno;
    return UserFailure{"Не удалось переименовать нечитаемый список скрытых исполнителей в " + QuotedForUser(backup) +
                           ", поэтому список не сохранён",
                       error};
  }
  RemoveOldBackups(unreadHiddenList_);
  unreadHiddenList_.clear();
  return std::nullopt;
}

std::optional<UserFailure> SettingsStore::SaveHiddenArtists(const SortedTextList& hiddenArtists) {
  const std::filesystem::path file = location_.ConfigFolder / kHiddenListFileName;
  std::error_code ignored;
  // A failure here is ignored; it then shows as a failed write below.
  std::filesystem::create_directories(location_.ConfigFolder, ignored);
  // The unreadable list is renamed before writing, so it is never replaced.
  if (!unreadHiddenList_.empty()) {
    if (auto failure = SetUnreadListAside()) return failure;
  }
  try {
    WriteFileAtomically(file, JoinLines(hiddenArtists.Items()));
    return std::nullopt;
  } catch (const FileWriteError& error) {
    return UserFailure{"Не удалось сохранить список скрытых исполнителей в файл " + QuotedForUser(file), SystemErrorOf(error)};
  }
}

std::vector<UserFailure> SettingsStore::LoadFailures() const {
  std::vector<UserFailure> failures;
  if (registry_.LoadFailure()) failures.push_back(*registry_.LoadFailure());
  if (hiddenListLoadFailure_) failures.push_back(*hiddenListLoadFailure_);
  return failures;
}

// A kind of failure is reported only when the previous save did not already have it; a success
// clears that. Saves that fail, fail, succeed and fail report true, false, false, true.
bool SettingsStore::TakeNewFailures(const SettingsSaveResult& result) {
  const bool settingsNew = result.Settings && !settingsFailureTold_;
  const bool hiddenListNew = result.HiddenList && !hiddenListFailureTold_;
  settingsFailureTold_ = result.Settings.has_value();
  hiddenListFailureTold_ = result.HiddenList.has_value();
  return settingsNew || hiddenListNew;
}

std::int32_t ReadSettingInt(const SettingsStore& store, std::string_view subkey, std::string_view name) {
  // A missing value, or one that is not a DWORD, reads as 0; 0xFFFFFFFF reads as -1.
  return static_cast<std::int32_t>(ReadRegDWord(store.Registry(), SettingPath(subkey, name)).value_or(0));
}

std::string ReadSettingStr(const SettingsStore& store, std::string_view subkey, std::string_view name) {
  // Missing reads as empty, so callers cannot tell an empty text from an absent one.
  return ReadRegString(store.Registry(), SettingPath(subkey, name)).value_or("");
}

void WriteSettingInt(SettingsStore& store, std::string_view subkey, std::string_view name, std::int32_t value) {
  WriteRegDWord(store.Registry(), SettingPath(subkey, name), static_cast<std::uint32_t>(value));
}

void WriteSettingStr(SettingsStore& store, std::string_view subkey, std::string_view name, std::string_view text) {
  WriteRegString(store.Registry(), SettingPath(subkey, name), text);
}

std::string ReadChosenArtist(const SettingsStore& store) { return ReadSettingStr(store, "", "Chosen"); }

bool LoadSettings(AppState& state, const SettingsStore& store) {
  ProgramTP& program = state.ProgramInfo;
  FontTP& font = state.FontInfo;
  // A flag is set only when its value is exactly 1.
  for (const FlagSetting& flag : kLoadedFlags) program.*flag.Field = ReadSettingInt(store, "", flag.Name) == 1;
  font.FontName = TextOr(ReadSettingStr(store, kFontKey, "FontName"), font.DefFontName);
  font.FontSize = ReadSettingInt(store, kFontKey, "FontSize");
  // A missing size reads as 0 and takes the default.
  if (font.FontSize == 0) font.FontSize = font.DefFontSize;
  state.TextZoom = UsableZoom(ReadSettingInt(store, kFontKey, "Zoom"));
  const std::int32_t fullScreenZoom = ReadSettingInt(store, kFontKey, "FullScreenZoom");
  // 0 means not stored and gives the default; any other number goes through UsableZoom like Zoom.
  state.FullScreenZoom = fullScreenZoom == 0 ? kFullScreenZoomDefault : UsableZoom(fullScreenZoom);
  for (const ColorSetting& color : kColors) {
    font.*color.Field = TextToColor(TextOr(ReadSettingStr(store, kColorKey, color.Name), color.DefaultText));
  }
  for (const SiteSetting& site : kSiteSettings) {
    state.*site.Field = TextOr(ReadSettingStr(store, "", site.Name), site.DefaultText);
  }
  store.LoadHiddenArtists(state.HiddenArtists);
  return program.IconTray;
}

SettingsSaveResult SaveSettings(const AppState& state, SettingsStore& store, std::string_view chosenArtist) {
  const ProgramTP& program = state.ProgramInfo;
  const FontTP& font = state.FontInfo;
  {
    const RegistryStore::Batch batch(store.Registry());
    for (const FlagSetting& flag : kLoadedFlags) WriteSettingInt(store, "", flag.Name, program.*flag.Field ? 1 : 0);
    // Written so that start-up can read it, though LoadSettings does not.
    WriteSettingInt(store, "", "ShowLogo", program.ShowLogo ? 1 : 0);
    WriteSettingStr(store, "", "Path", program.Path);
    WriteSettingStr(store, kFontKey, "FontName", font.FontName);
    WriteSettingInt(store, kFontKey, "FontSize", font.FontSize);
    WriteSettingInt(store, kFontKey, "Zoom", state.TextZoom);
    WriteSettingInt(store, kFontKey, "FullScreenZoom", state.FullScreenZoom);
    for (const ColorSetting& color : kColors) WriteSettingStr(store, kColorKey, color.Name, ColorToText(font.*color.Field));
    WriteSettingStr(store, "", "Chosen", chosenArtist);
    for (const SiteSetting& site : kSiteSettings) WriteSettingStr(store, "", site.Name, state.*site.Field);
  }
  SettingsSaveResult result;
  result.Settings = store.Registry().SaveFailure();
  result.HiddenList = store.SaveHiddenArtists(state.HiddenArtists);
  result.ToReport = store.TakeNewFailures(result);
  return result;
}

std::optional<FormPlacement> LoadFormPosition(const SettingsStore& store) {
  FormPlacement placement;
  placement.Bounds.Left = ReadSettingInt(store, kPositionKey, "Left");
  placement.Bounds.Top = ReadSettingInt(store, kPositionKey, "Top");
  // Right and Bottom receive the stored width and height, not edge coordinates.
  placement.Bounds.Right = ReadSettingInt(store, kPositionKey, "Width");
  placement.Bounds.Bottom = ReadSettingInt(store, kPositionKey, "Height");
  const FormBounds& b = placement.Bounds;
  // A 0 in any of the four, which is also what a missing value reads as, gives no placement.
  if (b.Left == 0 || b.Top == 0 || b.Right == 0 || b.Bottom == 0) return std::nullopt;
  placement.Maximized = ReadSettingInt(store, kPositionKey, "WinState") != 0;
  return placement;
}

void SaveFormPosition(SettingsStore& store, const FormPlacement& placement) {
  const RegistryStore::Batch batch(store.Registry());
  // When maximized, the stored bounds are left as they were, so the last normal size survives.
  if (!placement.Maximized) {
    WriteSettingInt(store, kPositionKey, "Left", placement.Bounds.Left);
    WriteSettingInt(store, kPositionKey, "Top", placement.Bounds.Top);
    WriteSettingInt(store, kPositionKey, "Width", placement.Bounds.Right);
    WriteSettingInt(store, kPositionKey, "Height", placement.Bounds.Bottom);
  }
  WriteSettingInt(store, kPositionKey, "WinState", placement.Maximized ? 1 : 0);
}

}  // namespace zelvo
