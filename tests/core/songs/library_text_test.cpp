// Characters of song files against what the library stores, and entry names made of titles.
#include <gtest/gtest.h>

#include <set>

#include "core/library/catalogue/text_entries.h"
#include "core/songs/entry_naming.h"
#include "core/songs/library_text.h"
#include "core/text/cp1251.h"

namespace zelvo::songs {
namespace {

// Refused is compared through value_or, so an empty string here means nothing was refused.
struct MapCase {
  const char* Name;
  std::string Utf8;
  std::string Stored;  // UTF-8 of the stored form
  std::string Refused;
};

class MappingTable : public ::testing::TestWithParam<MapCase> {};

TEST_P(MappingTable, StoredFormOrRefusal) {
  const MapCase& c = GetParam();
  // The stored text stops where a character is refused: "ok 😀 later" keeps "ok " and names "😀".
  const MappedLine mapped = MapToLibraryText(c.Utf8);
  EXPECT_EQ(Cp1251ToUtf8(mapped.Text), c.Stored);
  EXPECT_EQ(mapped.Refused.value_or(""), c.Refused);
}

// Characters the code page has stay as they are; combining marks are composed into one letter; the
// stress mark, zero-width space and byte order mark are dropped; thin, narrow no-break and em
// spaces and tabs become a blank; hyphens and the minus become "-", figure dash and horizontal bar
// become an em dash; primes, reversed quotes and leaders map to plain quotes and dots. A malformed
// byte is reported with its hex value.
INSTANTIATE_TEST_SUITE_P(
    Characters, MappingTable,
    ::testing::Values(
        MapCase{"CodePageTypographyKept", "«Ёлка» — “да” ‘нет’ – № 5… ", "«Ёлка» — “да” ‘нет’ – № 5… ", ""},
        MapCase{"DecomposedLettersComposed", "е\u0308ж и\u0306", "ёж й", ""},
        MapCase{"StressMarksAndInvisiblesDropped", "мо\u0301ре\u200B\uFEFF", "море", ""},
        MapCase{"OtherSpacesBecomeBlanks", "а\u2009б\u202Fв\u2003г\tд", "а б в г д", ""},
        MapCase{"HyphensMinusAndDashes", "a\u2010b\u2011c \u2212 1 \u2012 2 \u2015 3", "a-b-c - 1 — 2 — 3", ""},
        MapCase{"PrimesReversedQuotesLeaders", "\u2032\u2033\u201B\u201F\u2024\u2025", "'\"'\"...", ""},
        MapCase{"AnythingElseRefused", "ok 😀 later", "ok ", "😀"},
        MapCase{"MalformedUtf8", "ab\xFF", "ab", "byte 0xFF (not UTF-8)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(UnstorableCharacters, EachOnceInOrder) {
  // ü occurs twice but is listed once, in order of first appearance.
  EXPECT_EQ(UnstorableCharacters("ü a ♫ ü é"), (std::vector<std::string>{"ü", "♫", "é"}));
  EXPECT_TRUE(UnstorableCharacters("Всё «хорошо» — 100%").empty());
}

struct KeyCase {
  const char* Name;
  std::string Key;
  std::string Line;  // UTF-8
  // Differs from Line only where the key forces a replacement.
  std::string Stored;  // UTF-8 of what is stored, after the replacements
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// With keys that would store a character as CR, LF or zero, the nearest other form is
// stored instead, and the text reads back as such.
TEST_P(KeyTable, NearestFormWhereTheKeyCollides) {
  const KeyCase& c = GetParam();
  // Stores a one-line text with the given key; the bytes must hold no zero, CR or LF, and decoding
  // them with the same key and dropping the by-product line must give exactly that one line back.
  const StoredTrack stored = StoreTrackText({Utf8ToCp1251(c.Line)}, c.Key);
  ASSERT_FALSE(stored.Error) << stored.Error->Describe();
  // The string_view is built with length 3 so that the leading zero byte is part of the set.
  EXPECT_EQ(stored.Bytes.find_first_of(std::string_view("\0\r\n", 3)), std::string::npos);
  const Lines back = DropByProductLine(DecodeScrambledBytes(stored.Bytes, c.Key));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(Cp1251ToUtf8(back[0]), c.Stored);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(KeyCase{"EnDashToEmDash", "jjjjj", "а – б", "а — б"},
                      KeyCase{"EmDashToHyphen", "sssss", "а — б", "а - б"},
                      KeyCase{"CurlyDoubleQuotesToGuillemets", "zzzzz", "“да” и “нет”", "«да” и «нет”"},
                      KeyCase{"ClosingQuotesToGuillemets", "lllll", "“да”", "“да»"},
                      KeyCase{"NoBreakSpaceToBlank", "mmmmm", "а\u00A0б", "а б"},
                      KeyCase{"CapitalYoToYe", "eeeee", "Ёлка", "Елка"},
                      KeyCase{"DefaultKeyStoresAll", "chard", "Ёё «»–—“”‘’…№\u00A0•", "Ёё «»–—“”‘’…№\u00A0•"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StoreTrackText, CharacterWithoutOtherFormRefusedWithItsLine) {
  // 0xA6 (¦) + 'g' (0x67) = 0x10D: stored as CR, and nothing else stands for it.
  const StoredTrack stored = StoreTrackText({"ok", "ok", "x\xA6"}, "ggggg");
  // The error carries the problem, the 1-based line of the character (the third line here) and the
  // character itself in UTF-8.
  ASSERT_TRUE(stored.Error);
  EXPECT_EQ(stored.Error->Problem, SongProblem::KeyCollision);
  EXPECT_EQ(stored.Error->Line, 3);
  EXPECT_EQ(stored.Error->Character, "¦");
}

struct NameCase {
  const char* Name;
  std::string Title;  // UTF-8
  std::string Track;
};

class TrackNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(TrackNameTable, ValidEntryName) {
  const NameCase& c = GetParam();
  // With "занято" and "занято (2)" taken, the next free number is 3.
  const std::set<std::string> taken = {Utf8ToCp1251("занято"), Utf8ToCp1251("занято (2)")};
  const std::string name = TrackNameFor(Utf8ToCp1251(c.Title), "Text/A/B", Utf8ToCp1251("Без названия"),
                                        [&](std::string_view n) { return taken.count(std::string(n)) > 0; });
  EXPECT_EQ(Cp1251ToUtf8(name), c.Track);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TrackNameTable,
    ::testing::Values(NameCase{"Kept", "Гори, гори, моя звезда", "Гори, гори, моя звезда"},
                      NameCase{"SlashesAndColon", "AC/DC: Live\\Best", "AC-DC - Live-Best"},
                      NameCase{"BlanksAndControls", "  а \t  б  ", "а б"},
                      NameCase{"LeadingDashesThatWouldMakeASeparator", "-- Часть 1 --", "Часть 1 --"},
                      NameCase{"DotsAlone", "..", "Без названия"},
                      NameCase{"CollisionsNumbered", "занято", "занято (3)"},
                      NameCase{"FolderNamesTaken", "List", "List (2)"},
                      NameCase{"LongCutAtABlank",
                               "Очень длинное название песни, которое никак не помещается в имя записи библиотеки, "
                               "потому что в нём слишком много слов",
                               "Очень длинное название песни, которое никак не помещается в имя записи библиотеки, "
                               "потому что в нём"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TrackNameFor, EntryNameFitsItsRecord) {
  // The folder is 86 bytes; with a slash before the name and 6 bytes after it, the whole record
  // must come to 119, so the 200-byte title is cut to 26.
  const std::string folder = "Text/" + std::string(40, 'a') + "/" + std::string(40, 'b');
  const std::string name = TrackNameFor(std::string(200, 'x'), folder, "x", [](std::string_view) { return false; });
  EXPECT_EQ(folder.size() + 1 + name.size() + 6, 119u);
}

TEST(FolderNameFor, CleanedShortenedOrFallback) {
  // Folder names get the same cleaning as track names; a title of blanks falls back, and a long
  // one is cut to at most kMaxFolderNameBytes.
  EXPECT_EQ(FolderNameFor("A/B: C", "F"), "A-B - C");
  EXPECT_EQ(FolderNameFor("   ", "F"), "F");
  EXPECT_LE(FolderNameFor(std::string(100, 'z'), "F").size(), kMaxFolderNameBytes);
}

}  // namespace
}  // namespace zelvo::songs
