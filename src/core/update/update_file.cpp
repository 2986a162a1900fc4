/*
 * Reads an update's control entries, refusing any whose recorded length is over a limit scaled to
 * the library and update sizes before a byte of it is read, then splits accepted entries into
 * lines. ParseScore and ScoreText read and write the three-line "score" entry, and
 * IsAcceptableDate screens a date before it becomes a record name.
 */
#include "core/update/update_file.h"

#include "core/library/archive/archive_format.h"
#include "core/library/archive/name_rules.h"
#include "core/update/library_plan.h"

namespace zelvo::update {
namespace {

// Every control entry name, the digest included, so CheckControlEntrySizes checks each one's limit
// in a single pass.
constexpr std::string_view kControlEntries[] = {kUpdateMarkEntry, kVersionEntry, kDateEntry, kScoreEntry,
                                                kDeleteEntry,     kCopyEntry,    kMoveEntry, kDigestEntry};

// The index of the control entry `name`, checked against its limit; nullopt when absent.
std::optional<int> RecordOfControlEntry(const TPAKFile& update, std::string_view name, std::int64_t libraryEntries) {
  const std::optional<int> index = update.IndexOf(name);
  if (!index) return std::nullopt;
  // The length comes from the archive directory, so an oversized entry is refused without reading
  // its bytes.
  const std::int64_t length = update.Record(*index).Length;
  const std::int64_t limit = ControlEntryLimit(name, libraryEntries, update.EntryCount());
  if (length > limit) {
    throw PlanError("the entry \"" + std::string(name) + "\" is " + std::to_string(length) + " bytes long, more than the " +
                    std::to_string(limit) + " it may hold");
  }
  return index;
}

std::optional<int> SmallNumber(std::string_view text) {
  // Nine nines, 999999999, stays below the int maximum of 2147483647, so value * 10 plus a digit
  // cannot overflow.
  constexpr std::size_t kMaxDigits = 9;  // always fits an int
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::int64_t ControlEntryLimit(std::string_view name, std::int64_t libraryEntries, std::int64_t updateEntries) {
  constexpr std::int64_t kNameLine = archive_format::kMaxNameLength + 2;          // a name and CR LF
  constexpr std::int64_t kOperationLine = 2 * archive_format::kMaxNameLength + 6;  // "->", "=>", CR LF
  // With 100 library entries and 20 update entries, "delete" may hold 120 name lines and "copy" or
  // "move" 120 operation lines.
  const std::int64_t entries = libraryEntries + updateEntries;
  if (name == kDeleteEntry) return entries * kNameLine;
  if (name == kCopyEntry || name == kMoveEntry) return entries * kOperationLine;
  return kSmallControlEntryLimit;
}

void CheckControlEntrySizes(const TPAKFile& update, std::int64_t libraryEntries) {
  for (const std::string_view name : kControlEntries) RecordOfControlEntry(update, name, libraryEntries);
}

std::optional<Lines> ControlLines(const TPAKFile& update, std::string_view name, std::int64_t libraryEntries) {
  const std::optional<int> index = RecordOfControlEntry(update, name, libraryEntries);
  if (!index) return std::nullopt;
  return SplitLines(update.ReadEntry(*index));
}

std::optional<std::string> FirstControlLine(const TPAKFile& update, std::string_view name, std::int64_t libraryEntries) {
  const std::optional<Lines> lines = ControlLines(update, name, libraryEntries);
  if (!lines) return std::nullopt;
  // An entry of zero bytes splits into no lines, so it reads as "" rather than as absent.
  return lines->empty() ? std::string() : lines->front();
}

std::optional<Score> ParseScore(const Lines& lines) {
  // Lines after the third are ignored; "12", "30", "451" gives TextCount 451, while an empty line
  // or "4a" refuses the whole score.
  if (lines.size() < 3) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!SmallNumber(lines[i])) return std::nullopt;
  }
  return Score{lines[0], lines[1], lines[2], *SmallNumber(lines[2])};
}

std::string ScoreText(int artists, int albums, int texts) {
  return std::to_string(artists) + "\r\n" + std::to_string(albums) + "\r\n" + std::to_string(texts) + "\r\n";
}

bool IsAcceptableDate(std::string_view date) {
  return !EntryNameProblem(date) && date.find_first_of("/*?\"<>|") == std::string_view::npos;
}

}  // namespace zelvo::update
