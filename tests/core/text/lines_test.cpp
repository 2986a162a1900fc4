/*
 * Checks that text splits at CR LF, a lone CR or a lone LF (LF followed by CR counts as two
 * breaks), that a final break adds no empty line, and that a NUL ends the text, and that joining
 * ends each line with CR LF.
 */
#include "core/text/lines.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(Lines, SplitsAtEveryKindOfBreak) {
  const struct {
    std::string text;
    Lines expected;
  } cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {std::string("a\r\nb\0c\r\n", 8), {"a", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.expected) << c.text;
}

TEST(Lines, JoinPutsCrLfAfterEveryLine) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  // The round trip holds because a trailing CR LF yields no extra empty line.
  EXPECT_EQ(SplitLines(JoinLines({"a", "", "b"})), (Lines{"a", "", "b"}));
}

}  // namespace
}  // namespace zelvo
