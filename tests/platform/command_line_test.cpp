/*
 * Checks how CommandLine joins argv into a tail, how switches are matched in it, and how
 * TextBetween pulls the bracketed paths of -updatefile and -library out of it. Each test runs a
 * table of cases and streams a value that names a failing one.
 */
#include "platform/system/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zelvo {
namespace {

// The tail joins the arguments after argv[0] with single blanks, so in the fifth case a path the
// shell split at its blank comes back whole.
TEST(CommandLineTest, TailJoinsTheArgumentsOrIsTheProgramName) {
  const struct {
    std::vector<std::string> argv;
    std::string tail;
  } cases[] = {
      {{"/opt/zelvo/zelvo"}, "zelvo"},
      {{"/opt/zelvo/zelvo", "-nologo"}, "-nologo"},
      {{"/opt/zelvo/zelvo", "-nologo", "-allupdate"}, "-nologo -allupdate"},
      {{"zelvo", "-updatefile[/home/user/My Updates/u 1.udt]"}, "-updatefile[/home/user/My Updates/u 1.udt]"},
      {{"zelvo", "-updatefile[/home/user/My", "Updates/u.udt]"}, "-updatefile[/home/user/My Updates/u.udt]"},
      {{"zelvo", ""}, ""},
  };
  for (const auto& c : cases) {
    const CommandLine commandLine(c.argv, "zelvo");
    // An empty expected tail stands for the given program name. The first case, which has no
    // arguments, expects that name too.
    EXPECT_EQ(commandLine.GetCommandTail(), c.tail.empty() ? "zelvo" : c.tail) << c.argv.size();
  }
}

// The name is lowered and sought with a leading dash anywhere in the tail, and the tail itself is
// not lowered. So "-NoLogo" is missed, "x-nologoy" counts, and "-allversionupdate" does not hold
// "-allupdate".
TEST(CommandLineTest, SwitchesAreFoundAsLowerCaseTextAnywhereInTheTail) {
  const struct {
    std::vector<std::string> argv;
    std::string_view name;
    bool found;
  } cases[] = {
      {{"zelvo", "-nologo"}, kSwitchNoLogo, true},
      {{"zelvo", "-updatefile[a.udt]", "-nologo"}, kSwitchNoLogo, true},
      {{"zelvo", "-NoLogo"}, kSwitchNoLogo, false},
      {{"zelvo", "-NOLOGO"}, "NOLOGO", false},
      {{"zelvo", "-nologo"}, "NoLogo", true},
      {{"zelvo", "x-nologoy"}, kSwitchNoLogo, true},
      {{"zelvo", "nologo"}, kSwitchNoLogo, false},
      {{"zelvo", "-allversionupdate"}, kSwitchAllUpdate, false},
      {{"zelvo", "-allversionupdate"}, kSwitchAllVersionUpdate, true},
      {{"zelvo", "-allupdate"}, kSwitchAllUpdate, true},
      {{"zelvo", "-updatefile[/tmp/a.udt]"}, kSwitchUpdateFile, true},
      {{"/opt/my-nologo"}, kSwitchNoLogo, true},  // no arguments: the program's name is searched
  };
  for (const auto& c : cases) {
    // The program name is the file name of argv[0], so the last case searches "my-nologo".
    const std::string programName = std::filesystem::path(c.argv[0]).filename().string();
    EXPECT_EQ(CommandLine(c.argv, programName).HasSwitch(c.name), c.found) << c.argv.back() << " " << c.name;
  }
}

// The first opening marker and the first closing marker are found independently. A missing close,
// or a close before the open, gives empty text, and a second pair is ignored.
TEST(CommandLineTest, TextBetweenTakesFirstMarkers) {
  const struct {
    const char* text;
    const char* open;
    const char* close;
    const char* between;
  } cases[] = {
      {"-updatefile[C:\\a.udt]", "[", "]", "C:\\a.udt"},
      {"-updatefile[C:\\a.udt", "[", "]", ""},
      {"-updatefile[a][b]", "[", "]", "a"},
      {"x]y[z", "[", "]", ""},
      {"[]", "[", "]", ""},
      {"ab]", "[", "]", "ab"},  // no opening marker: from the start, as the positions give
      {"<<in>>", "<<", ">>", "in"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextBetween(c.text, c.open, c.close), c.between) << c.text;
}

TEST(CommandLineTest, UpdateFileKeepsBlanksInItsPath) {
  const CommandLine commandLine({"zelvo", "-nologo", "-updatefile[/home/user/My", "Updates/u.udt]"}, "zelvo");
  EXPECT_EQ(UpdateFileFromCommandLine(commandLine), "/home/user/My Updates/u.udt");
  EXPECT_EQ(UpdateFileFromCommandLine(CommandLine({"zelvo"}, "zelvo")), "");
}

// -library[path] names its own file, wherever it stands beside -updatefile[path].
TEST(CommandLineTest, LibraryFileAndUpdateFileEachGetTheirOwnPath) {
  // A -library with no brackets, with empty brackets or with no closing bracket gives nullopt. A
  // missing update file reads as an empty string instead.
  const struct {
    std::vector<std::string> argv;
    std::optional<std::string> library;
    std::string update;
  } cases[] = {
      {{"zelvo", "-library[/home/user/My", "Library/z.dat]"}, "/home/user/My Library/z.dat", ""},
      {{"zelvo", "-library[/l.dat]", "-updatefile[/u.udt]"}, "/l.dat", "/u.udt"},
      {{"zelvo", "-updatefile[/u.udt]", "-library[/l.dat]"}, "/l.dat", "/u.udt"},
      {{"zelvo", "-library"}, std::nullopt, ""},
      {{"zelvo", "-library[]"}, std::nullopt, ""},
      {{"zelvo", "-library[/l.dat"}, std::nullopt, ""},
      {{"zelvo", "-nologo"}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const CommandLine commandLine(c.argv, "zelvo");
    EXPECT_EQ(LibraryFileFromCommandLine(commandLine), c.library) << commandLine.GetCommandTail();
    EXPECT_EQ(UpdateFileFromCommandLine(commandLine), c.update) << commandLine.GetCommandTail();
  }
}

}  // namespace
}  // namespace zelvo
