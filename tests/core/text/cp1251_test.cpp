#include "core/text/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

namespace zelvo {
namespace {

// What the system's iconv makes of one windows-1251 byte; nullopt when it refuses it.
std::optional<std::string> IconvToUtf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp1251, EveryByteAgreesWithIconvAndRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    const std::string utf8 = Cp1251ToUtf8(one);
    if (const auto expected = IconvToUtf8(static_cast<unsigned char>(byte))) {
      EXPECT_EQ(utf8, *expected) << "byte " << byte;
    }
    EXPECT_EQ(Utf8ToCp1251(utf8), one) << "byte " << byte;
  }
}

TEST(Cp1251, ConvertsRussianTextBothWays) {
  const std::string utf8 = "Ёжик в тумане, ёлка — «№1»";
  const std::string cp = Utf8ToCp1251(utf8);
  EXPECT_EQ(cp.size(), 26u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xA8);  // Ё
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
}

TEST(Cp1251, UnmappableAndMalformedInputBecomesReplacement) {
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b"), "a?b");  // a CJK character
  EXPECT_EQ(Utf8ToCp1251("a\xC3" "b"), "a?b");          // a cut sequence
  EXPECT_EQ(Utf8ToCp1251("\xFF", '_'), "_");
  EXPECT_FALSE(FitsCp1251("日本"));
  EXPECT_TRUE(FitsCp1251("Пушкин"));
}

// Another spelling of a character must not pass for it: an overlong line feed written back
// as a raw line break would cut a settings line in two.
TEST(Cp1251, OverlongFormsAndSurrogatesAreMalformed) {
  const struct {
    const char* what;
    std::string utf8;
  } cases[] = {
      {"overlong line feed", "\xC0\x8A"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong Cyrillic in three bytes", "\xE0\x90\x90"},
      {"overlong in four bytes", "\xF0\x80\x80\x8A"},
      {"high surrogate", "\xED\xA0\x80"},
      {"low surrogate", "\xED\xBF\xBF"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(FitsCp1251("a" + c.utf8 + "b"));
    EXPECT_EQ(Utf8ToCp1251("a" + c.utf8 + "b").find_first_of("\n/"), std::string::npos);
  }
  EXPECT_EQ(Utf8ToCp1251("\xD0\x90"), "\xC0");  // the shortest form of А still converts
}

}  // namespace
}  // namespace zelvo
