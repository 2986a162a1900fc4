#pragma once
// The program's command line: the program path and the tail of arguments after it, in
// which switches such as -nologo and -updatefile[path] are looked for as plain text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_between.h"

namespace zelvo {

class CommandLine {
 public:
  // argv[0] is the program; the tail joins argv[1..] with single blanks, so a path with
  // blanks inside -updatefile[...] comes back whole.
  CommandLine(const std::vector<std::string>& argv, std::string executableFileName);
  CommandLine(int argc, const char* const* argv, std::string executableFileName);

  // The tail; when it is empty, the executable's file name without its folder.
  std::string GetCommandTail() const;
  // True when "-" + name, lower-cased (ASCII), occurs anywhere in the tail. The tail is not
  // lower-cased, and the switch may stand inside a longer word.
  bool HasSwitch(std::string_view name) const;

 private:
  std::string tail_;
  std::string executableFileName_;
};

// Command-line switches.
inline constexpr std::string_view kSwitchNoLogo = "nologo";
inline constexpr std::string_view kSwitchUpdateFile = "updatefile";
inline constexpr std::string_view kSwitchAllVersionUpdate = "allversionupdate";
inline constexpr std::string_view kSwitchAllUpdate = "allupdate";
// -library[path]: the library file to open instead of looking for "zelvo.dat".
inline constexpr std::string_view kSwitchLibrary = "library";

// The update file named by -updatefile[path]: the text between the first "[" and "]" of the
// tail, once a -library[path] has been taken out of it.
std::string UpdateFileFromCommandLine(const CommandLine& commandLine);

// The file named by -library[path]: the text from the "[" right after "-library" to the next
// "]"; nothing when the switch is not followed by a bracket or the path is empty.
std::optional<std::string> LibraryFileFromCommandLine(const CommandLine& commandLine);

}  // namespace zelvo
