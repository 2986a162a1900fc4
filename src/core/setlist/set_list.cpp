#include "core/setlist/set_list.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "core/text/case_fold.h"
#include "core/text/cp1251.h"

namespace zelvo::setlist {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The problem of one name of a file (UTF-8), else nothing.
// A name of a file (UTF-8) in windows-1251, or why it cannot be one. A list's own name may
// hold "/"; the library's names may not, it divides their folders.
std::variant<std::string, LineProblemKind> ConvertedName(std::string_view utf8, bool libraryName) {
  for (const char c : utf8) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (libraryName && c == '/')) {
      return LineProblemKind::BadCharacter;
    }
  }
  // A character without a byte (or a broken sequence) becomes a question mark: more of
  // them than the text has is a character windows-1251 cannot hold.
  std::string converted = Utf8ToCp1251(utf8, '?');
  if (std::count(converted.begin(), converted.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
    return LineProblemKind::NotCp1251;
  }
  if (converted.size() > kMaxNameBytes) return LineProblemKind::NameTooLong;
  return converted;
}

std::optional<LineProblemKind> PartProblem(std::string_view utf8, bool libraryName) {
  const auto converted = ConvertedName(utf8, libraryName);
  if (const auto* problem = std::get_if<LineProblemKind>(&converted)) return *problem;
  return std::nullopt;
}

void Tell(ParsedSetList& parsed, std::size_t line, LineProblemKind kind) {
  if (parsed.Problems.size() < kMaxProblemsTold) parsed.Problems.push_back({line, kind});
  ++parsed.ProblemCount;
}

// Blanks at either end are no part of a name: a hand-edited line keeps its meaning.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The three names of a text line, or nothing when the line has another shape.
std::optional<TextRef> SplitTextLine(std::string_view line) {
  TextRef text;
  std::string* parts[] = {&text.Artist, &text.Album, &text.Track};
  for (int part = 0; part < 3; ++part) {
    const std::size_t end = line.find('\\');
    if ((part < 2) != (end != std::string_view::npos)) return std::nullopt;
    const std::string_view name = Trimmed(line.substr(0, end));
    if (name.empty()) return std::nullopt;
    *parts[part] = std::string(name);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  }
  return text;
}

}  // namespace

ParsedSetList ParseSetListFile(std::string_view bytes) {
  ParsedSetList parsed;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::size_t number = 0;
  bool named = false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    if (!named) {
      named = true;
      const std::string_view name = Trimmed(line);
      const std::optional<LineProblemKind> problem = name.empty() ? LineProblemKind::NoName : PartProblem(name, false);
      if (problem) {
        Tell(parsed, number, *problem);
      } else {
        parsed.List.Name = Utf8ToCp1251(name);
      }
      continue;
    }
    if (Trimmed(line).empty()) continue;
    if (parsed.List.Texts.size() == kMaxTexts) {
      Tell(parsed, number, LineProblemKind::TooManyTexts);
      break;
    }
    std::optional<TextRef> text = SplitTextLine(line);
    if (!text) {
      Tell(parsed, number, LineProblemKind::UnknownLine);
      continue;
    }
    std::optional<LineProblemKind> problem;
    for (std::string* part : {&text->Artist, &text->Album, &text->Track}) {
      auto converted = ConvertedName(*part, true);
      if (auto* name = std::get_if<std::string>(&converted)) {
        *part = std::move(*name);
      } else if (!problem) {
        problem = std::get<LineProblemKind>(converted);
      }
    }
    if (problem) {
      Tell(parsed, number, *problem);
      continue;
    }
    parsed.List.Texts.push_back(std::move(*text));
  }
  if (!named) Tell(parsed, 1, LineProblemKind::NoName);
  return parsed;
}

std::string FormatSetListFile(const SetList& list) {
  std::string file = Cp1251ToUtf8(list.Name) + "\n";
  for (const TextRef& text : list.Texts) {
    file += Cp1251ToUtf8(text.Artist) + "\\" + Cp1251ToUtf8(text.Album) + "\\" + Cp1251ToUtf8(text.Track) + "\n";
  }
  return file;
}

std::optional<LineProblemKind> NameProblem(std::string_view utf8Name) {
  const std::string_view name = Trimmed(utf8Name);
  if (name.empty()) return LineProblemKind::NoName;
  return PartProblem(name, false);
}

bool SameText(const TextRef& a, const TextRef& b) {
  return EqualNoCaseCp1251(a.Artist, b.Artist) && EqualNoCaseCp1251(a.Album, b.Album) &&
         EqualNoCaseCp1251(a.Track, b.Track);
}

bool SameName(std::string_view a, std::string_view b) { return EqualNoCaseCp1251(a, b); }

}  // namespace zelvo::setlist
