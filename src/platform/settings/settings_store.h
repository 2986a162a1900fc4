#pragma once
// The user's settings: behaviour flags, font, colours, window placement, the remembered
// artist and the two site settings live in the registry store below the product key
// "Software\Vantrel\Zelvo v2.1"; the hidden artists in "hiddenlist.txt" (windows-1251,
// CR LF), both in the user's configuration folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/app_state.h"
#include "platform/registry/registry_store.h"

namespace zelvo {

inline constexpr std::string_view kSettingsFileName = "settings.reg";
inline constexpr std::string_view kHiddenListFileName = "hiddenlist.txt";

struct SettingsLocation {
  std::filesystem::path ConfigFolder;   // the settings file and the hidden list are kept here
  std::filesystem::path ProgramFolder;  // a hidden list found here is read when the user has none
};

class SettingsStore {
 public:
  explicit SettingsStore(SettingsLocation location);

  RegistryStore& Registry() { return registry_; }
  const RegistryStore& Registry() const { return registry_; }
  const SettingsLocation& Location() const { return location_; }

  // Replaces the list by the user's hiddenlist.txt, else by the one in the program's
  // folder; the list stays as it is when neither exists or can be read.
  void LoadHiddenArtists(SortedTextList& hiddenArtists) const;
  // Replaces the user's hiddenlist.txt atomically. When it cannot be written, returns a
  // message for the user (UTF-8) the first time only, until a save succeeds again.
  std::optional<std::string> SaveHiddenArtists(const SortedTextList& hiddenArtists);

 private:
  SettingsLocation location_;
  RegistryStore registry_;
  bool hiddenListFailureReported_ = false;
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
// whether or not SaveArtist is on, and the hidden-artist list. Returns a message for the
// user (UTF-8) when the hidden list could not be written; everything else is saved anyway.
std::optional<std::string> SaveSettings(const AppState& state, SettingsStore& store, std::string_view chosenArtist);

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
