#pragma once
// The entries of an update file and of the records that applications leave in the library.
// Entry names and texts are windows-1251.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/library/archive/pak_file.h"
#include "core/text/lines.h"

namespace zelvo::update {

inline constexpr std::string_view kUpdateMarkEntry = "update";
inline constexpr std::string_view kVersionEntry = "version";
inline constexpr std::string_view kDateEntry = "date";
inline constexpr std::string_view kScoreEntry = "score";
inline constexpr std::string_view kDeleteEntry = "delete";
inline constexpr std::string_view kCopyEntry = "copy";
inline constexpr std::string_view kMoveEntry = "move";
inline constexpr std::string_view kImagesFolder = "Images";
inline constexpr std::string_view kBigImagesFolder = "Images/Big";
inline constexpr std::string_view kTextFolder = "Text";
inline constexpr std::string_view kRootInfoEntry = "Text/info";
inline constexpr std::string_view kRecordsPrefix = "update/";
inline constexpr std::string_view kFormatVersion = "2.1";
// The SHA-256 digest of the update's other entries (see update_digest.h). The steps of an
// application never look at root entries other than the ones above, so older programs pass
// it over.
inline constexpr std::string_view kDigestEntry = "sha256";

// The three lines of a "score" entry: artists, albums, texts.
struct Score {
  std::string Artists;
  std::string Albums;
  std::string Texts;
  int TextCount = 0;  // the third line as a number
};

// The control entries are read whole, so each may hold no more than its use needs:
// "update", "version", "date", "score" and the digest a few KB; "delete" one line of the
// longest name for every entry of the library and of the update; "copy" and "move" one
// operation line (two such names and the arrows) for every one of them. A larger one is
// refused before a byte of it is read, however large the file claims it to be.
inline constexpr std::int64_t kSmallControlEntryLimit = 4096;
std::int64_t ControlEntryLimit(std::string_view name, std::int64_t libraryEntries, std::int64_t updateEntries);

// Throws PlanError naming the first control entry of `update` that is larger than its limit
// for a library of `libraryEntries` entries.
void CheckControlEntrySizes(const TPAKFile& update, std::int64_t libraryEntries);

// The lines of a control entry; nullopt when the update has no such entry. Throws
// PlanError, before reading it, when the entry is larger than its limit.
std::optional<Lines> ControlLines(const TPAKFile& update, std::string_view name, std::int64_t libraryEntries);

// The first line of a control entry; "" for an empty entry, nullopt when there is none.
std::optional<std::string> FirstControlLine(const TPAKFile& update, std::string_view name, std::int64_t libraryEntries);

// The first three lines when each is a decimal number of at most nine digits; else nullopt.
std::optional<Score> ParseScore(const Lines& lines);

// The three counts as a "score" entry: each in decimal followed by CR LF.
std::string ScoreText(int artists, int albums, int texts);

// An update date names an entry of the library and must not be able to name anything
// else: it keeps the entry-name rules, and holds no / * ? " < > | either.
bool IsAcceptableDate(std::string_view date);

}  // namespace zelvo::update
