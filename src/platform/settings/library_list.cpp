/*
 * Keeps numbered lists of paths as text settings under the Libraries subkey. Each list is read
 * slot by slot and, when changed, rewritten whole in one batch.
 */
#include "platform/settings/library_list.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace zelvo {
namespace {

constexpr std::string_view kLibrariesKey = "Libraries";

// A numbered list of paths below kLibrariesKey: `prefix`1, `prefix`2, ...
std::vector<std::filesystem::path> ReadList(const SettingsStore& store, std::string_view prefix, std::size_t kept) {
  std::vector<std::filesystem::path> list;
  // Empty slots are skipped. A repeated path keeps only its first, that is newest, place.
  for (std::size_t number = 1; number <= kept; ++number) {
    const std::string text = ReadSettingStr(store, kLibrariesKey, std::string(prefix) + std::to_string(number));
    if (text.empty()) continue;
    const std::filesystem::path path(text);
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
  }
  return list;
}

void WriteList(SettingsStore& store, std::string_view prefix, std::size_t kept,
               const std::vector<std::filesystem::path>& list) {
  // All slot writes end in a single save of the settings file.
  RegistryStore::Batch batch(store.Registry());
  for (std::size_t number = 1; number <= kept; ++number) {
    // Slots past the list's end are written empty, which clears older entries, and ReadList skips
    // them.
    const std::string text = number <= list.size() ? list[number - 1].string() : std::string();
    WriteSettingStr(store, kLibrariesKey, std::string(prefix) + std::to_string(number), text);
  }
}

// Newest first: `library` put in front, an older place of it removed, the oldest dropped.
void PutFirst(SettingsStore& store, std::string_view prefix, std::size_t kept, const std::filesystem::path& library) {
  std::vector<std::filesystem::path> list = ReadList(store, prefix, kept);
  // For example, with [A,B,C,D,E] and five kept, putting C first gives [C,A,B,D,E]. Putting F
  // first gives [F,A,B,C,D], so E is dropped.
  std::erase(list, library);
  list.insert(list.begin(), library);
  if (list.size() > kept) list.resize(kept);
  WriteList(store, prefix, kept, list);
}

}  // namespace

std::vector<std::filesystem::path> ReadRecentLibraries(const SettingsStore& store) {
  return ReadList(store, "Recent", kRecentLibrariesKept);
}

void RememberRecentLibrary(SettingsStore& store, const std::filesystem::path& library) {
  PutFirst(store, "Recent", kRecentLibrariesKept, library);
}

bool EditWarningShown(const SettingsStore& store, const std::filesystem::path& library) {
  const std::vector<std::filesystem::path> warned = ReadList(store, "Warned", kWarnedLibrariesKept);
  // Compared by std::filesystem::path equality against at most kWarnedLibrariesKept remembered
  // paths.
  return std::find(warned.begin(), warned.end(), library) != warned.end();
}

void RememberEditWarningShown(SettingsStore& store, const std::filesystem::path& library) {
  PutFirst(store, "Warned", kWarnedLibrariesKept, library);
}

}  // namespace zelvo
