#include "library_fixture.h"

#include <cstdint>
#include <fstream>

#include "core/library/catalogue/text_entries.h"
#include "page_test_support.h"

namespace zelvo::testing_support {
namespace {

void PutInt32(std::string& bytes, std::int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
}

}  // namespace

const FixtureNames& Names() {
  static const FixtureNames names = [] {
    FixtureNames n;
    n.Artist = Cp("Группа");
    n.Album = Cp("Альбом");
    n.Track = Cp("03. Имя");
    n.Missing = Cp("04. Нет");
    n.TrackLines = {"[title]", Cp("Имя"),    "[/title]", "[info]", Cp("Слова: А. Пушкин"), "[/info]", "",
                    Cp("Куплет один"), "[pr]", Cp("Припев"), "[/pr]", ""};
    static constexpr char kPicture[] = "\xFF\xD8\xFF\xE0 picture\0bytes";
    n.Picture = std::string(kPicture, sizeof kPicture - 1);
    n.ArtistInfo = {Cp("<p class=\"heading\">Группа</p>"), "<img src=\"zelvo_img.jpg\">"};
    n.LibraryInfo = {Cp("<p class=\"Style_1\">Библиотека</p>")};
    n.BareArtist = Cp("Соло");
    return n;
  }();
  return names;
}

void WriteArchive(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string data;
  std::string records;
  for (const auto& [name, bytes] : entries) {
    std::string record = name;
    record.resize(120, '\0');
    PutInt32(record, static_cast<std::int32_t>(16 + data.size()));
    PutInt32(record, static_cast<std::int32_t>(bytes.size()));
    records += record;
    data += bytes;
  }
  std::string header("ZELVO\0\0\0", 8);
  PutInt32(header, static_cast<std::int32_t>(16 + data.size()));
  PutInt32(header, static_cast<std::int32_t>(records.size()));
  std::ofstream(file, std::ios::binary) << header << data << records;
}

LibraryFixture::LibraryFixture() : state_(std::make_unique<AppState>()) {
  const FixtureNames& n = Names();
  const std::string artistFolder = "Text/" + n.Artist + "/";
  const std::string stored = ScrambleText(JoinLines(n.TrackLines), state_->TextKey, false);
  WriteArchive(folder_ / "zelvo.dat", {{"version", "2.1\r\n"},
                                       {"Text/info", JoinLines(n.LibraryInfo)},
                                       {artistFolder + "info", JoinLines(n.ArtistInfo)},
                                       {artistFolder + "zelvo_img", n.Picture},
                                       {artistFolder + n.Album + "/info", Cp("Группа\r\nАльбом\r\n1999\r\n")},
                                       {artistFolder + n.Album + "/" + n.Track + ".zelvo", stored},
                                       {"Text/" + n.BareArtist + "/" + n.Album + "/info", "x\r\n"}});
  state_->PakFile.OpenArchive(folder_ / "zelvo.dat", OpenMode::ReadOnly);
  state_->LibraryOpen = true;
  state_->FontInfo = TestFont();
  state_->AlbumInfo.Artist = n.Artist;
  state_->AlbumInfo.Album = n.Album;
  state_->ProgramInfo.TempPath = TempPath().string() + "/";
}

}  // namespace zelvo::testing_support
