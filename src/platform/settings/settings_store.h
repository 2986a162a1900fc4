#pragma once
// The user's settings: behaviour flags, font, colours, window placement, the remembered
// artist and the two site settings live in the registry store below the product key
// "Software\Vantrel\Zelvo v2.1"; the hidden artists in "hiddenlist.txt" (windows-1251,
// CR LF), both in the user's configuration folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_state.h"
#include "platform/registry/registry_store.h"
#include "platform/system/platform_error.h"

namespace zelvo {

inline constexpr std::string_view kSettingsFileName = "settings.reg";
inline constexpr std::string_view kHiddenListFileName = "hiddenlist.txt";

struct SettingsLocation {
  std::filesystem::path ConfigFolder;   // the settings file and the hidden list are kept here
  std::filesystem::path ProgramFolder;  // a hidden list found here is read when the user has none
};

// A hidden-artist list of 100,000 names takes about 2 MB; anything far larger is damage.
inline constexpr std::size_t kMaxHiddenListSize = 8 * 1024 * 1024;

// What SaveSettings could not write.
struct SettingsSaveResult {
  std::optional<UserFailure> Settings;    // the settings file was not written
  std::optional<UserFailure> HiddenList;  // the hidden-artist list was not written
  // One of the failures has not been told to the user since the last save that succeeded.
  bool ToReport = false;

  bool Saved() const { return !Settings && !HiddenList; }
  // Every failure, one a line; when only the list failed, that the rest was saved.
  std::string Message(const std::function<std::string(int)>& reasonText) const;
};

class SettingsStore {
 public:
  explicit SettingsStore(SettingsLocation location);

  RegistryStore& Registry() { return registry_; }
  const RegistryStore& Registry() const { return registry_; }
  const SettingsLocation& Location() const { return location_; }

  // Replaces the list by the user's hiddenlist.txt, else by the one in the program's
  // folder; the list stays as it is when neither exists or can be read. Only a regular
  // file of at most kMaxHiddenListSize bytes is read; any other is a load failure.
  void LoadHiddenArtists(SortedTextList& hiddenArtists) const;
  // Replaces the user's hiddenlist.txt atomically. A file there that could not be read is
  // first kept beside it under a numbered backup name. Nothing when it was written.
  std::optional<UserFailure> SaveHiddenArtists(const SortedTextList& hiddenArtists);

  // What could not be read when the store was made and the hidden list loaded, for the user.
  std::vector<UserFailure> LoadFailures() const;

  // Whether a save's failures are new to the user; updates what the user has been told.
  bool TakeNewFailures(const SettingsSaveResult& result);

 private:
  std::optional<UserFailure> SetUnreadListAside();

  SettingsLocation location_;
  RegistryStore registry_;
  mutable std::optional<UserFailure> hiddenListLoadFailure_;
  mutable std::filesystem::path unreadHiddenList_;  // the user's list that could not be read
  bool settingsFailureTold_ = false;
  bool hiddenListFailureTold_ = false;
};

// One value below the product key; an empty subkey means the product key itself. Reads
// give 0 or an empty text when the value is missing or of another type; failed writes are
// ignored, as the settings are written again at the next save.
std::int32_t ReadSettingInt(const SettingsStore& store, std::string_view subkey, std::string_view name);
std::string ReadSettingStr(const SettingsStore& store, std::string_view subkey, std::string_view name);
void WriteSettingInt(SettingsStore& store, std::string_view subkey, std::string_view name, std::int32_t value);
void WriteSettingStr(SettingsStore& store, std::string_view subkey, std::string_view name, std::string_view text);

// The remembered artist ("Chosen"), to reselect when SaveArtist is on.
std::string ReadChosenArtist(const SettingsStore& store);

// Fills the flags (except ShowLogo, read at start-up only), the font, the colours, the
// site settings and the hidden artists. Returns whether the tray icon is to be visible.
bool LoadSettings(AppState& state, const SettingsStore& store);

// Writes every setting, "Chosen" := `chosenArtist` (the artist box's text, windows-1251)
// whether or not SaveArtist is on, and the hidden-artist list. Each part is written even
// when the other fails; the result says what failed and whether the user is yet to be told.
SettingsSaveResult SaveSettings(const AppState& state, SettingsStore& store, std::string_view chosenArtist);

// The main window's placement: edges in screen pixels (right = left + width).
struct FormBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool operator==(const FormBounds&) const = default;
};

struct FormPlacement {
  FormBounds Bounds;
  bool Maximized = false;
  bool operator==(const FormPlacement&) const = default;
};

// The placement to restore; nothing when any of the four edges is stored as 0 or missing.
std::optional<FormPlacement> LoadFormPosition(const SettingsStore& store);
// A maximised window keeps the bounds written at an earlier close in the normal state.
void SaveFormPosition(SettingsStore& store, const FormPlacement& placement);

}  // namespace zelvo
