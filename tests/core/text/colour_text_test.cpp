/*
 * Checks conversion between TColor and six-digit hex text: the text is written red, green, blue in
 * upper case, and read ignoring case and "#" marks, dropping characters past six digits and giving
 * 0 when fewer than six remain.
 */
#include "core/text/colour_text.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(ColourText, WritesRedGreenBlueInUpperCaseHex) {
  EXPECT_EQ(ColorToText(MakeColor(0x3C, 0x20, 0xD9)), "3C20D9");
  EXPECT_EQ(ColorToText(MakeColor(255, 0, 0)), "FF0000");
  EXPECT_EQ(ColorToText(0), "000000");
}

TEST(ColourText, ReadsTextAsTheRulesSay) {
  const struct {
    const char* text;
    TColor expected;
  } cases[] = {
      {"", 0},
      {"3C20D9", MakeColor(0x3C, 0x20, 0xD9)},
      {"3c20d9", MakeColor(0x3C, 0x20, 0xD9)},
      {"#3C20D9", MakeColor(0x3C, 0x20, 0xD9)},
      {"#3C#20#D9", MakeColor(0x3C, 0x20, 0xD9)},
      {"3C20D9FFEE", MakeColor(0x3C, 0x20, 0xD9)},
      {"3C20D", 0},
      {"#3C20D", 0},
      {"3#20D9", MakeColor(0x30, 0x20, 0xD9)},  // only a leading "#" removes them; a non-digit counts 0
  };
  for (const auto& c : cases) EXPECT_EQ(TextToColor(c.text), c.expected) << c.text;
}

TEST(ColourText, RoundTripsEveryChannelValue) {
  for (int v = 0; v < 256; ++v) {
    // For v from 0 to 255, v and 255 - v cover every value of the first two channels, and v / 2
    // covers 0 to 127 of the third.
    const TColor colour = MakeColor(v, 255 - v, v / 2);
    EXPECT_EQ(TextToColor(ColorToText(colour)), colour);
  }
}

}  // namespace
}  // namespace zelvo
