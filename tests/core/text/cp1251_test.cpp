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

}  // namespace
}  // namespace zelvo
