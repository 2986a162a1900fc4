#pragma once
// A set list: a named, ordered list of texts from any artists and albums, kept and shared
// as a small UTF-8 text file. The first line is the list's name; every further line names
// one text as "Artist\Album\Track", the three names as the library's lists show them (the
// backslash cannot stand in a name of the library). Empty lines are passed over. In memory
// the names are windows-1251, as the library's.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::setlist {

// The longest name of a list, an artist, an album or a track, in windows-1251 bytes.
inline constexpr std::size_t kMaxNameBytes = 255;
// The most texts a list holds: beyond it a file is damaged or not a list.
inline constexpr std::size_t kMaxTexts = 10000;
// A file of kMaxTexts lines of long names is far below this.
inline constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;
// The problems of a file told line by line; the others are only counted.
inline constexpr std::size_t kMaxProblemsTold = 20;

// One text of a list, by the names the library gives it (windows-1251).
struct TextRef {
  std::string Artist;
  std::string Album;
  std::string Track;
  bool operator==(const TextRef&) const = default;
};

struct SetList {
  std::string Name;  // windows-1251
  std::vector<TextRef> Texts;
};

enum class LineProblemKind {
  NoName,        // the file is empty, or its first line is
  UnknownLine,   // not three names divided by backslashes
  NameTooLong,   // a name longer than kMaxNameBytes
  NotCp1251,     // not UTF-8, or a character windows-1251 has no byte for
  BadCharacter,  // a control character or "/" in a name
  TooManyTexts,  // more than kMaxTexts texts: the rest of the file is not read
};

struct LineProblem {
  std::size_t Line = 0;  // 1-based
  LineProblemKind Kind = LineProblemKind::UnknownLine;
};

struct ParsedSetList {
  SetList List;
  std::vector<LineProblem> Problems;  // the first kMaxProblemsTold
  std::size_t ProblemCount = 0;       // all of them
};

// Reads a list file's bytes (a UTF-8 byte order mark and CR LF line ends are taken too).
// Every line that cannot be read is left out of the list and named among the problems.
ParsedSetList ParseSetListFile(std::string_view bytes);

// The file of a list: UTF-8, LF line ends, the name first.
std::string FormatSetListFile(const SetList& list);

// Whether a name typed by the user (UTF-8) can be a list's name; the problem when not.
// The name of a list follows the rules of the names in its lines.
std::optional<LineProblemKind> NameProblem(std::string_view utf8Name);

// The same text without regard to letter case, as the library finds names.
bool SameText(const TextRef& a, const TextRef& b);

// Whether two list names are the same without regard to letter case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace zelvo::setlist
