/*
 * Checks the shell-open helpers only through their results. IsShellOpenTarget must accept web and
 * mail addresses and refuse each other target in the table, and ShellOpen must refuse a refused
 * target. SafeMailLink must drop mail query fields other than subject and body, and SpawnDetached
 * must report whether a program started.
 */
#include "platform/system/shell_open.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(ShellOpenTest, OnlyWebAndMailAddressesAreOpened) {
  const struct {
    const char* target;
    bool accepted;
  } cases[] = {
      {"http://www.zelvo.example/", true},
      {"HTTPS://www.zelvo.example/news?id=1&x=2", true},
      {"mailto:author@zelvo.example", true},
      {"mailto:a@b.example?subject=Hello world", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"zelvo.dat", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"http://", false},
      {"", false},
      {" http://www.zelvo.example/", false},
      {"http://www.zelvo.example/\nfile:///etc", false},
  };
  // Streaming the target names the failing row of the single loop; scheme case does not matter
  // (HTTPS passes), but a leading space, an embedded newline or a scheme with nothing after it
  // fails.
  for (const auto& c : cases) EXPECT_EQ(IsShellOpenTarget(c.target), c.accepted) << c.target;
  EXPECT_FALSE(ShellOpen("file:///etc/passwd"));
}

TEST(ShellOpenTest, MailLinksKeepAddressSubjectAndBodyOnly) {
  const struct {
    const char* link;
    const char* safe;
  } cases[] = {
      {"mailto:a@b.example", "mailto:a@b.example"},
      {"mailto:a@b.example?attach=/etc/passwd", "mailto:a@b.example"},
      {"MAILTO:a@b.example?Subject=Hi&attachment=~/.ssh/id_rsa&body=Text&cc=c@d.example",
       "MAILTO:a@b.example?Subject=Hi&body=Text"},
      {"mailto:a@b.example?attach=x&subject=Hello%20world", "mailto:a@b.example?subject=Hello%20world"},
      {"http://site.example/?attach=x", "http://site.example/?attach=x"},
  };
  // Field names match whatever their case (Subject kept, attachment and cc dropped), kept fields
  // stay in order, and a non-mail link returns unchanged even with an attach field.
  for (const auto& c : cases) EXPECT_EQ(SafeMailLink(c.link), c.safe) << c.link;
}

TEST(ShellOpenTest, SpawnRunsTheProgramWithoutAShell) {
  EXPECT_TRUE(SpawnDetached({"true"}));
  // An unknown program gives false, as does an empty argument list.
  EXPECT_FALSE(SpawnDetached({"zelvo-no-such-program-anywhere"}));
  EXPECT_FALSE(SpawnDetached({}));
}

}  // namespace
}  // namespace zelvo
