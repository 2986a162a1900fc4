/*
 * Checks WriteSavedText, which writes the current selection to a file in the chosen format and
 * reports whether it wrote, a message and a system error code. With a track selected, HTML equals
 * the track page, plain text drops the markers, and RTF starts with a windows-1251 header. With
 * only an artist, HTML is the artist information page and the other formats are refused. Every
 * refusal or failed write leaves the target as it was, names the file in the message and puts the
 * errno in SystemError, keeping the system's wording out.
 */
#include "core/pages/save_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/io/atomic_file.h"
#include "core/pages/artist_page.h"
#include "core/pages/library_pages.h"
#include "core/text/cp1251.h"
#include "library_fixture.h"
#include "page_test_support.h"

namespace zelvo {
namespace {

using testing_support::Cp;
using testing_support::LibraryFixture;
using testing_support::Names;

class SaveTextTest : public ::testing::Test {
 protected:
  // The fixture's artist and album with the given item; ArtistOnly leaves the item empty, which
  // selects the artist information page.
  SaveSelection Track(const std::string& item) const { return {Names().Artist, Names().Album, item}; }
  SaveSelection ArtistOnly() const { return {Names().Artist, Names().Album, std::nullopt}; }
  // Targets sit in the fixture's temporary folder.
  std::filesystem::path Target(const std::string& name) const { return library_.Folder() / name; }

  LibraryFixture library_;
};

TEST_F(SaveTextTest, HtmlOfATrackIsThePageOfTheTextView) {
  const auto result = WriteSavedText(library_.State(), Track(Names().Track), SaveFormat::Html, Target("a.html"));
  EXPECT_TRUE(result.Written) << result.Message;
  // Compared with the page built directly, so saving adds nothing to the HTML the text view shows.
  EXPECT_EQ(ReadWholeFile(Target("a.html")), *MakeTrackPage(library_.State(), Names().Artist, Names().Album, Names().Track));
}

TEST_F(SaveTextTest, PlainTextKeepsEveryLineButTheMarkers) {
  ASSERT_TRUE(WriteSavedText(library_.State(), Track(Names().Track), SaveFormat::PlainText, Target("a.txt")).Written);
  EXPECT_EQ(ReadWholeFile(Target("a.txt")), Cp("Имя\r\nСлова: А. Пушкин\r\n\r\nКуплет один\r\nПрипев\r\n\r\n"));
}

TEST_F(SaveTextTest, RtfOfATrackIsWritten) {
  ASSERT_TRUE(WriteSavedText(library_.State(), Track(Names().Track), SaveFormat::Rtf, Target("a.rtf")).Written);
  const std::string rtf = ReadWholeFile(Target("a.rtf"));
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
  EXPECT_NE(rtf.find("\\'c8\\'ec\\'ff\\par"), std::string::npos) << rtf;  // the title "Имя"
}

TEST_F(SaveTextTest, WithoutATrackHtmlIsTheArtistInformationPage) {
  ASSERT_TRUE(WriteSavedText(library_.State(), ArtistOnly(), SaveFormat::Html, Target("a.htm")).Written);
  EXPECT_EQ(ReadWholeFile(Target("a.htm")), BuildArtistInfoPage(Names().ArtistInfo, Names().Artist,
                                                                library_.State().FontInfo, library_.State().WebSite));
}

// One refusal: which selection to make, which format to ask for, and a piece of the expected
// message.
struct RefusalCase {
  const char* name;
  bool track;          // a track is selected (the missing one) or none
  bool bareArtist;     // the artist without information
  SaveFormat format;
  const char* saying;  // part of the message (UTF-8)
};

class SaveTextRefusalTest : public SaveTextTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveTextRefusalTest, NothingIsWrittenAndTheMessageSaysWhy) {
  const RefusalCase& c = GetParam();
  // The missing track has no archive entry, so every format must refuse it.
  SaveSelection selection = c.track ? Track(Names().Missing) : ArtistOnly();
  if (c.bareArtist) selection.Artist = Names().BareArtist;
  const auto target = Target("old.file");
  // A target with known content shows that a refusal leaves it untouched.
  WriteFileAtomically(target, "old");
  const auto result = WriteSavedText(library_.State(), selection, c.format, target);
  EXPECT_FALSE(result.Written);
  EXPECT_NE(result.Message.find(c.saying), std::string::npos) << result.Message;
  EXPECT_EQ(ReadWholeFile(target), "old");
}

// The track name is stored as windows-1251 but must appear in UTF-8 and in guillemets in the
// message; with the bare artist and no track, even HTML is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTextRefusalTest,
    ::testing::Values(RefusalCase{"MissingTrackRtf", true, false, SaveFormat::Rtf, "«04. Нет» не найден"},
                      RefusalCase{"MissingTrackHtml", true, false, SaveFormat::Html, "«04. Нет» не найден"},
                      RefusalCase{"MissingTrackText", true, false, SaveFormat::PlainText, "«04. Нет» не найден"},
                      RefusalCase{"NoTrackRtf", false, false, SaveFormat::Rtf, "только в формате HTML"},
                      RefusalCase{"NoTrackText", false, false, SaveFormat::PlainText, "только в формате HTML"},
                      RefusalCase{"NoArtistInformation", false, true, SaveFormat::Html, "Нет информации"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTextTest, FailedWriteNamesTheFileAndLeavesWhatWasThere) {
  // The target is a folder with content inside, so the write fails and the folder must survive
  // intact.
  const auto folder = Target("taken.txt");
  std::filesystem::create_directories(folder / "inside");
  const auto result = WriteSavedText(library_.State(), Track(Names().Track), SaveFormat::PlainText, folder);
  EXPECT_FALSE(result.Written);
  EXPECT_NE(result.Message.find("Не удалось сохранить файл \"" + folder.string() + "\""), std::string::npos)
      << result.Message;
  EXPECT_EQ(result.SystemError, EISDIR);  // the window says the reason in its own words
  // Only the errno is reported, not the system's text for it.
  EXPECT_EQ(result.Message.find("Is a directory"), std::string::npos) << result.Message;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));

  // A path through folders that do not exist fails with ENOENT, so no folders are created along
  // the way.
  const auto nowhere = Target("no/such/folder/a.txt");
  const auto lost = WriteSavedText(library_.State(), Track(Names().Track), SaveFormat::PlainText, nowhere);
  EXPECT_FALSE(lost.Written);
  EXPECT_EQ(lost.SystemError, ENOENT);
}

TEST(UnknownFormatMessageTest, NamesTheFileAndTheFormatsThatWork) {
  // Only the file name, without its folder, is quoted in the message.
  const std::string message = UnknownFormatMessage("/home/u/Песня.doc");
  EXPECT_NE(message.find("\"Песня.doc\""), std::string::npos) << message;
  EXPECT_NE(message.find(".rtf, .html, .htm или .txt"), std::string::npos) << message;
}

}  // namespace
}  // namespace zelvo
