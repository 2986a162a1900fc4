/*
 * Keeps the arguments after the program as one blank-joined text and answers switch queries by
 * plain substring search in it. LibrarySwitchSpan finds the -library[...] span. That span is used
 * both to read the library path and to cut it out before the update path is read.
 */
#include "platform/system/command_line.h"

namespace zelvo {

CommandLine::CommandLine(const std::vector<std::string>& argv, std::string executableFileName)
    : executableFileName_(std::move(executableFileName)) {
  for (size_t i = 1; i < argv.size(); ++i) {
    if (i > 1) tail_ += ' ';
    tail_ += argv[i];
  }
}

CommandLine::CommandLine(int argc, const char* const* argv, std::string executableFileName)
    : CommandLine(std::vector<std::string>(argv, argv + argc), std::move(executableFileName)) {}

std::string CommandLine::GetCommandTail() const {
  // With no arguments, switches are searched for in the executable's file name.
  return tail_.empty() ? executableFileName_ : tail_;
}

bool CommandLine::HasSwitch(std::string_view name) const {
  std::string pattern = "-";
  // Only the name is lower-cased: HasSwitch("NoLogo") looks for "-nologo" and misses "-NOLOGO".
  for (const char c : name) pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return GetCommandTail().find(pattern) != std::string::npos;
}

namespace {

constexpr std::string_view kLibraryOpening = "-library[";

// Where -library[path] stands in the tail: the position of its "-" and of the "]" after it.
std::optional<std::pair<size_t, size_t>> LibrarySwitchSpan(const std::string& tail) {
  const size_t start = tail.find(kLibraryOpening);
  if (start == std::string::npos) return std::nullopt;
  const size_t end = tail.find(']', start + kLibraryOpening.size());
  if (end == std::string::npos) return std::nullopt;
  return std::pair(start, end);
}

}  // namespace

std::string UpdateFileFromCommandLine(const CommandLine& commandLine) {
  std::string tail = commandLine.GetCommandTail();
  // For "-library[/a b.dat] -updatefile[/u.upd]" the cut leaves " -updatefile[/u.upd]", which
  // gives "/u.upd". Without the cut, the library path would be returned.
  if (const auto span = LibrarySwitchSpan(tail)) tail.erase(span->first, span->second + 1 - span->first);
  return TextBetween(tail, "[", "]");
}

std::optional<std::string> LibraryFileFromCommandLine(const CommandLine& commandLine) {
  const std::string tail = commandLine.GetCommandTail();
  const auto span = LibrarySwitchSpan(tail);
  if (!span) return std::nullopt;
  const size_t from = span->first + kLibraryOpening.size();
  // "-library[]" names no file.
  if (span->second == from) return std::nullopt;
  return tail.substr(from, span->second - from);
}

}  // namespace zelvo
