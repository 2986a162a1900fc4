/*
 * Checks windows-1251 case handling: folding turns Latin and Cyrillic capitals into their small
 * letters, the no-case comparison also needs equal lengths, and UpperAscii changes only ASCII
 * letters.
 */
#include "core/text/case_fold.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace zelvo {
namespace {

TEST(CaseFold, FoldsEveryLetterOfTheCodePage) {
  const std::string upper = Utf8ToCp1251("ABCZ АБВЯ ЁЂЃЉЊЌЋЏЎЈҐЄЇІЅ");
  const std::string lower = Utf8ToCp1251("abcz абвя ёђѓљњќћџўјґєїіѕ");
  EXPECT_EQ(FoldCaseCp1251(upper), lower);
  EXPECT_TRUE(EqualNoCaseCp1251(upper, lower));
  // е and ё are separate letters, not case forms of one another, so they must not compare equal.
  EXPECT_FALSE(EqualNoCaseCp1251(Utf8ToCp1251("е"), Utf8ToCp1251("ё")));
  EXPECT_FALSE(EqualNoCaseCp1251("ab", "abc"));
}

TEST(CaseFold, UpperAsciiLeavesCyrillicAlone) {
  EXPECT_EQ(UpperAscii(Utf8ToCp1251("abba абба")), Utf8ToCp1251("ABBA абба"));
}

}  // namespace
}  // namespace zelvo
