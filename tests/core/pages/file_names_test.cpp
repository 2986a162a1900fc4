/*
 * Checks how names for saved files are made. Reserved characters are dropped, a name is proposed
 * from artist and track, and the save format is read from the extension. Each parameterised case
 * is named by its name field.
 */
#include "core/pages/file_names.h"

#include <gtest/gtest.h>

#include "page_test_support.h"

namespace zelvo {
namespace {

using testing_support::Cp;

// Backslash, slash, star, question mark, quote, angle brackets and bar are dropped, colons become
// hyphens, and blanks stay.
TEST(SafeFileNameTest, RemovesReservedCharactersAndTurnsColonsIntoHyphens) {
  EXPECT_EQ(SafeFileName("a\\b/c*d?e\"f<g>h|i:j k"), "abcdefghi-j k");
  EXPECT_EQ(SafeFileName(Cp("Ёлка: раз?")), Cp("Ёлка- раз"));
  EXPECT_EQ(SafeFileName(""), "");
}

struct ProposedCase {
  const char* name;
  std::string artist;
  std::optional<std::string> track;
  std::string proposed;
};

class ProposedFileNameTest : public ::testing::TestWithParam<ProposedCase> {};

TEST_P(ProposedFileNameTest, ProposesArtistAndTitle) {
  EXPECT_EQ(ProposedFileName(GetParam().artist, GetParam().track), GetParam().proposed);
}

// Text up to the first point followed by a blank is cut once, so "1. Op. 2. Song" keeps "Op. 2."
// and "Mr. " goes from an artist; with no track the artist alone is cleaned and proposed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedFileNameTest,
    ::testing::Values(
        ProposedCase{"NumberedTrack", Cp("Группа"), Cp("03. Имя"), Cp("Группа - Имя")},
        ProposedCase{"UnnumberedTrack", Cp("Группа"), Cp("Имя"), Cp("Группа - Имя")},
        ProposedCase{"OnlyTheFirstNumberGoes", "Band", "1. Op. 2. Song", "Band - Op. 2. Song"},
        ProposedCase{"ColonBecomesHyphen", "Band", "02. Act: One", "Band - Act- One"},
        ProposedCase{"QuestionAndStarVanish", "AC/DC", "04. Why?*", "ACDC - Why"},
        ProposedCase{"PointWithoutBlankIsKept", "Band", "05.Song", "Band - 05.Song"},
        ProposedCase{"NoTrackProposesTheArtist", "Mr. Big: Live", std::nullopt, "Big- Live"},
        ProposedCase{"NoTrackPlainArtist", Cp("Хор"), std::nullopt, Cp("Хор")}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* path;
  std::optional<SaveFormat> format;
};

class SaveFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SaveFormatTest, ExtensionNamesTheFormatInAnyLetterCase) {
  EXPECT_EQ(SaveFormatOf(GetParam().path), GetParam().format) << GetParam().path;
}

// Only the extension after the last point of the final path part counts, in any letter case. A
// trailing point or blank, or an extension on a folder, gives no format, while ".txt" alone is
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFormatTest,
    ::testing::Values(FormatCase{"/d/a.rtf", SaveFormat::Rtf}, FormatCase{"/d/a.Rtf", SaveFormat::Rtf},
                      FormatCase{"a.html", SaveFormat::Html}, FormatCase{"a.HTM", SaveFormat::Html},
                      FormatCase{"a.b.TXT", SaveFormat::PlainText}, FormatCase{".txt", SaveFormat::PlainText},
                      FormatCase{"a.doc", std::nullopt}, FormatCase{"a", std::nullopt},
                      FormatCase{"a.txt.", std::nullopt}, FormatCase{"dir.txt/a", std::nullopt},
                      FormatCase{"a.rtf ", std::nullopt}));

}  // namespace
}  // namespace zelvo
