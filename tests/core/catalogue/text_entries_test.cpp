#include "core/library/catalogue/text_entries.h"

#include <gtest/gtest.h>

#include "library_files.h"

namespace zelvo {
namespace {

TEST(ScrambleTextTest, AddsTheKeyStartingAtItsSecondByte) {
  struct Case {
    std::string text, key, encoded;
  };
  const Case cases[] = {
      {"abc", "xyz", "\xDA\xDC\xDB"},               // a+y, b+z, c+x
      {"\xFF\x01", "ab", "\x61\x62"},               // wraps modulo 256
      {"abcd", "q", "\xD2\xD3\xD4\xD5"},            // a one-byte key
      {"text", "", "text"},                         // no key: unchanged
      {"", "xyz", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrambleText(c.text, c.key, false), c.encoded) << c.text;
    EXPECT_EQ(ScrambleText(c.encoded, c.key, true), c.text) << c.text;
  }
}

// Reading as the stored format was always read: split the stored bytes, join them with
// CR LF after every line, decode, split. Right for texts that end with a line break.
Lines ReadAsJoinedWhole(std::string_view stored, std::string_view key) {
  return SplitLines(ScrambleText(JoinLines(SplitLines(stored)), key, true));
}

class ReadScrambledEntryTest : public LibraryFilesTest {};

TEST_F(ReadScrambledEntryTest, WellFormedEntriesReadAsBeforeWithOneByProductLine) {
  const std::string texts[] = {
      "[title]\r\nSong\r\n[/title]\r\n[info]\r\nWords: A\r\n[/info]\r\n\r\nLine 1\r\n[pr]\r\nRefrain\r\n[/pr]\r\n\r\n",
      W("Первая строка\r\nЁлка «ёж» №5\r\n\r\n"),
      "x\r\n",
  };
  for (const std::string key : {"qmtlx", "acdfg", "r"}) {
    for (const auto& text : texts) {
      TPAKFile& archive = Open({{"Text/A/B/t.zelvo", ScrambleText(text, key, false)}});
      const std::optional<Lines> lines = ReadScrambledEntry(archive, "text/a/b/T.zelvo", key);
      ASSERT_TRUE(lines.has_value());
      EXPECT_EQ(*lines, ReadAsJoinedWhole(ScrambleText(text, key, false), key)) << key;
      EXPECT_EQ(DropByProductLine(*lines), SplitLines(text)) << key;
    }
  }
}

TEST_F(ReadScrambledEntryTest, LastLineWithoutLineBreakIsKept) {
  const std::string key = "qmtlx";
  const std::string stored = ScrambleText("A\r\nlast line", key, false);
  TPAKFile& archive = Open({{"Text/A/B/t.zelvo", stored}});
  const Lines lines = *ReadScrambledEntry(archive, "Text/A/B/t.zelvo", key);
  EXPECT_EQ(DropByProductLine(lines), (Lines{"A", "last line"}));
  EXPECT_EQ(ReadTrackLines(archive, "Text/A/B/t.zelvo", key), (Lines{"A", "last line"}));
  EXPECT_EQ(ReadTrackLines(archive, "Text/A/B/u.zelvo", key), std::nullopt);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.back().size(), 2u);  // the two decoded bytes of the added line end
  // Read as one joined whole, the last line would have merged into the dropped line.
  EXPECT_EQ(DropByProductLine(ReadAsJoinedWhole(stored, key)), (Lines{"A"}));
}

TEST_F(ReadScrambledEntryTest, EmptyAndMissingEntries) {
  TPAKFile& archive = Open({{"Text/A/B/empty.zelvo", ""}, {"Text/A/B/zero.zelvo", std::string("\0abc", 4)}});
  EXPECT_EQ(ReadScrambledEntry(archive, "Text/A/B/empty.zelvo", "qmtlx"), Lines{});
  EXPECT_EQ(ReadScrambledEntry(archive, "Text/A/B/zero.zelvo", "qmtlx"), Lines{});
  EXPECT_EQ(ReadScrambledEntry(archive, "Text/A/B/none.zelvo", "qmtlx"), std::nullopt);
  EXPECT_EQ(ReadPlainEntry(archive, "Text/A/B/none"), std::nullopt);
}

// Line breaks among the stored bytes count as CR LF, as in any text entry.
TEST(DecodeScrambledBytesTest, StoredLineBreaksOfAnyKindReadAlike) {
  const Lines expected = DecodeScrambledBytes("AB\r\nCD", "q");
  EXPECT_EQ(DecodeScrambledBytes("AB\nCD", "q"), expected);
  EXPECT_EQ(DecodeScrambledBytes("AB\rCD\r\n", "q"), expected);
  EXPECT_EQ(DecodeScrambledBytes(std::string("AB\nCD\0EF", 9), "q"), expected);
  ASSERT_EQ(expected.size(), 2u);  // one decoded line and the by-product
  EXPECT_EQ(ScrambleText(expected[0] + expected[1], "q", false), "AB\r\nCD\r\n");
}

TEST(DropByProductLineTest, FewerThanTwoLinesGiveNone) {
  EXPECT_EQ(DropByProductLine({}), Lines{});
  EXPECT_EQ(DropByProductLine({"only"}), Lines{});
  EXPECT_EQ(DropByProductLine({"a", "", "xy"}), (Lines{"a", ""}));
}

}  // namespace
}  // namespace zelvo
