/*
 * Builds the shared test library. Names converts the fixture's texts to windows-1251 once. Each
 * LibraryFixture writes those texts into an archive in its own temporary folder and opens an
 * AppState on it. The track text is stored scrambled with the state's TextKey, so the state must
 * exist before the archive is written, and readers must use that same key. The constructor then
 * marks the library open and sets the font, the current artist and album, and the temporary path
 * that page builders write pictures into.
 */
#include "library_fixture.h"

#include "core/library/catalogue/text_entries.h"
#include "page_test_support.h"
#include "support/archive_bytes.h"

namespace zelvo::testing_support {

const FixtureNames& Names() {
  // A function-local static filled by a lambda, so the conversions run once on the first call and
  // every fixture and test shares the same strings.
  static const FixtureNames names = [] {
    FixtureNames n;
    n.Artist = Cp("Группа");
    n.Album = Cp("Альбом");
    n.Track = Cp("03. Имя");
    n.Missing = Cp("04. Нет");
    n.TrackLines = {"[title]", Cp("Имя"),    "[/title]", "[info]", Cp("Слова: А. Пушкин"), "[/info]", "",
                    Cp("Куплет один"), "[pr]", Cp("Припев"), "[/pr]", ""};
    // sizeof counts the array's terminating zero, hence the minus one; the embedded zero byte
    // stays in the picture because the length is given explicitly rather than found by scanning.
    static constexpr char kPicture[] = "\xFF\xD8\xFF\xE0 picture\0bytes";
    n.Picture = std::string(kPicture, sizeof kPicture - 1);
    n.ArtistInfo = {Cp("<p class=\"heading\">Группа</p>"), "<img src=\"zelvo_img.jpg\">"};
    n.LibraryInfo = {Cp("<p class=\"Style_1\">Библиотека</p>")};
    n.BareArtist = Cp("Соло");
    return n;
  }();
  return names;
}

LibraryFixture::LibraryFixture() : state_(std::make_unique<AppState>()) {
  const FixtureNames& n = Names();
  const std::string artistFolder = "Text/" + n.Artist + "/";
  // Encoded with this very state's TextKey, which is why state_ is created in the initialiser list
  // before this runs.
  const std::string stored = ScrambleText(JoinLines(n.TrackLines), state_->TextKey, false);
  // The bare artist's folder holds only an album info entry, with no artist info or picture, and
  // the missing track's name appears in no entry.
  test::WriteArchive(folder_ / "zelvo.dat", {{"version", "2.1\r\n"},
                                             {"Text/info", JoinLines(n.LibraryInfo)},
                                             {artistFolder + "info", JoinLines(n.ArtistInfo)},
                                             {artistFolder + "zelvo_img", n.Picture},
                                             {artistFolder + n.Album + "/info", Cp("Группа\r\nАльбом\r\n1999\r\n")},
                                             {artistFolder + n.Album + "/" + n.Track + ".zelvo", stored},
                                             {"Text/" + n.BareArtist + "/" + n.Album + "/info", "x\r\n"}});
  // Read-only; folder_ is declared before state_, so members are destroyed in reverse and the
  // archive closes before the folder goes.
  state_->PakFile.OpenArchive(folder_ / "zelvo.dat", OpenMode::ReadOnly);
  state_->LibraryOpen = true;
  state_->FontInfo = TestFont();
  state_->AlbumInfo.Artist = n.Artist;
  state_->AlbumInfo.Album = n.Album;
  // The trailing slash lets callers append a file name directly; the folder itself is not created
  // here, as the bare-artist test relies on.
  state_->ProgramInfo.TempPath = TempPath().string() + "/";
}

}  // namespace zelvo::testing_support
