#pragma once
// The entries of an update file and of the records that applications leave in the library.
// Entry names and texts are windows-1251.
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
inline constexpr std::string_view kRecordsFolder = "update";
inline constexpr std::string_view kRecordsPrefix = "update/";
inline constexpr std::string_view kFormatVersion = "2.1";

// The three lines of a "score" entry: artists, albums, texts.
struct Score {
  std::string Artists;
  std::string Albums;
  std::string Texts;
  int TextCount = 0;  // the third line as a number
};

// The lines of a plain text entry of the archive; nullopt when it has no such entry.
std::optional<Lines> EntryLines(const TPAKFile& archive, std::string_view name);

// The first line of an entry; "" for an empty entry, nullopt when there is none.
std::optional<std::string> FirstLine(const TPAKFile& archive, std::string_view name);

// The first three lines when each is a decimal number of at most nine digits; else nullopt.
std::optional<Score> ParseScore(const Lines& lines);

// The three counts as a "score" entry: each in decimal followed by CR LF.
std::string ScoreText(int artists, int albums, int texts);

// An update date names an entry of the library and must not be able to name anything
// else: not empty, not "." or "..", no \ / : * ? " < > | and no control character.
bool IsAcceptableDate(std::string_view date);

}  // namespace zelvo::update
