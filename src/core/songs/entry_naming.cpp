/*
 * Derives folder and track names for library entries from display titles. Cleaned replaces path
 * and control characters and merges blanks. Shortened cuts a name to a byte budget, preferring a
 * blank near the end. Unusable rejects empty, "." and "..". FolderNameFor applies these with a
 * fixed budget. TrackNameFor budgets what the folder and suffix leave, falls back, and numbers
 * clashes it learns of through the caller's `taken`.
 */
#include "core/songs/entry_naming.h"

#include "core/text/case_fold.h"

namespace zelvo::songs {
namespace {

constexpr std::size_t kMaxEntryName = 119;
constexpr std::string_view kTrackSuffix = ".zelvo";

// Forbidden characters replaced, blanks merged and trimmed.
std::string Cleaned(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    std::string_view piece(&c, 1);
    if (c == '/' || c == '\\') piece = "-";
    else if (c == ':') piece = " -";
    else if (byte < 0x20 || byte == 0x7F || byte == 0x98) piece = " ";
    for (const char p : piece) {
      // Blanks, including those brought by replacements, are dropped at the start and after
      // another blank: "a:b" gives "a -b" and " x  y" gives "x y".
      if (p == ' ' && (out.empty() || out.back() == ' ')) continue;
      out.push_back(p);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// At most `room` bytes, cut at a blank when one lies in the last third.
std::string Shortened(std::string name, std::size_t room) {
  if (name.size() <= room) return name;
  name.resize(room);
  // With room 30, a blank at index 25 (above 20) cuts there, while one at index 15 leaves the
  // mid-word cut.
  if (const std::size_t blank = name.rfind(' '); blank != std::string::npos && blank > room * 2 / 3) name.resize(blank);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool Unusable(std::string_view name) { return name.empty() || name == "." || name == ".."; }

}  // namespace

std::string FolderNameFor(std::string_view displayName, std::string_view fallback) {
  const std::string name = Shortened(Cleaned(displayName), kMaxFolderNameBytes);
  return Unusable(name) ? std::string(fallback) : name;
}

std::string TrackNameFor(std::string_view title, std::string_view albumFolder, std::string_view fallback,
                         const std::function<bool(std::string_view trackName)>& taken) {
  // This counts the folder, the '/' and ".zelvo". A 100-byte folder uses 107 bytes and leaves 12;
  // at 119 or more nothing fits and the result is empty.
  const std::size_t used = albumFolder.size() + 1 + kTrackSuffix.size();
  if (used >= kMaxEntryName) return {};
  const std::size_t room = kMaxEntryName - used;
  std::string base = Cleaned(title);
  if (base.starts_with("--")) {
    // Dropping the dashes may leave a leading blank, which the second cleaning removes: "-- Intro"
    // gives "Intro".
    base.erase(0, base.find_first_not_of('-'));
    base = Cleaned(base);
  }
  base = Shortened(base, room);
  if (Unusable(base)) base = Shortened(std::string(fallback), room);
  if (Unusable(base)) return {};
  const auto free = [&](std::string_view name) {
    return !EqualNoCaseCp1251(name, "list") && !EqualNoCaseCp1251(name, "info") && !taken(name);
  };
  if (free(base)) return base;
  for (int number = 2; number < 100000; ++number) {
    const std::string suffix = " (" + std::to_string(number) + ")";
    if (suffix.size() >= room) return {};
    // The base is cut again so that the suffix fits: with room 12, " (2)" leaves 8 bytes for the
    // base.
    const std::string name = Shortened(base, room - suffix.size()) + suffix;
    if (free(name)) return name;
  }
  return {};
}

}  // namespace zelvo::songs
