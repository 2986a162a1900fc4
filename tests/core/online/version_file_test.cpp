// Reading the version file: sections taken exactly as they stand, the byte rules of texts.
#include <gtest/gtest.h>

#include "core/online/version_file.h"

namespace zelvo {
namespace {

using namespace std::string_literals;

TEST(VersionFileTest, SectionsAreTakenExactlyBetweenTheirFirstTags) {
  const struct {
    std::string text;
    VersionFileSections sections;
  } cases[] = {
      {"[Version]2.2[/Version][VersionInfo]a\r\nb[/VersionInfo][Update]2027-01-15[/Update]"
       "[UpdateInfo]new texts[/UpdateInfo]",
       {"2.2", "a\r\nb", "2027-01-15", "new texts"}},
      // Any order; text outside the sections is ignored; blanks and line breaks inside stay.
      {"junk [Update] u [/Update] more [Version]\r\n2.1\r\n[/Version]", {"\r\n2.1\r\n", "", " u ", ""}},
      // The first opening and the first closing tag count.
      {"[Version]2.2[/Version][Version]2.3[/Version]", {"2.2", "", "", ""}},
      // A closing tag before the opening one gives nothing.
      {"[/Version]x[Version]2.2", {"", "", "", ""}},
      {"<html>Not found</html>", {"", "", "", ""}},
      // Without its opening tag a section is empty, whatever precedes its closing tag.
      {"xxxxxxxxx2.1[/Version]", {"", "", "", ""}},
      {"<html>[/Version][Update]u[/Update] xxxxxxxxxxxxx[/UpdateInfo]", {"", "", "u", ""}},
      {"", {"", "", "", ""}},
      // A zero byte ends the text.
      {"[Version]2.2[/Version]\0[Update]u[/Update]"s, {"2.2", "", "", ""}},
      {"[Version]2.2\0[/Version]"s, {"", "", "", ""}},
      // Every other byte is text, even the one windows-1251 leaves undefined.
      {"[Version]\x98\xFF[/Version]", {"\x98\xFF", "", "", ""}},
  };
  for (const auto& c : cases) {
    const VersionFileSections read = ReadVersionFile(c.text);
    EXPECT_EQ(read.Version, c.sections.Version) << c.text;
    EXPECT_EQ(read.VersionInfo, c.sections.VersionInfo) << c.text;
    EXPECT_EQ(read.Update, c.sections.Update) << c.text;
    EXPECT_EQ(read.UpdateInfo, c.sections.UpdateInfo) << c.text;
  }
}

}  // namespace
}  // namespace zelvo
