// What each writer makes of a song, and that its reader gives the same song back, for songs
// whose lines look like the formats' own markup.
#include <gtest/gtest.h>

#include "core/songs/song_formats.h"
#include "song_cases.h"

namespace zelvo::songs {
namespace {

using test::MakeSong;
using test::Refrain;
using test::Shown;
using test::Verse;

Song Tricky() {
  return MakeSong("\"Кавычки\" & <теги>", {"Слова: А. Б.", "Музыка: В. Г.", "Исполняет: хор"},
                  {Verse({"[Am] не аккорд", "{title: не директива}", "# не комментарий", "обратная \\", "\\u0041 буквально"}),
                   Refrain({"припев"}, true), Verse({"Припев — не метка", "a < b && c > d"}), Refrain({"припев"}),
                   Refrain({"другой припев"})},
                  "Артист: один", "Альбом");
}

// Whether a stanza follows its verse without an empty line is kept where the format can say it.
Song WithoutAttachment(Song song) {
  for (Stanza& stanza : song.Stanzas) stanza.Attached = false;
  return song;
}

TEST(SongWriters, ChordProGivesTheSameSongBack) {
  const ReadSongs read = ReadChordPro(WriteChordPro(Tricky()));
  ASSERT_FALSE(read.Error) << read.Error->Describe();
  ASSERT_EQ(read.Songs.size(), 1u);
  EXPECT_EQ(Shown(read.Songs[0]), Shown(Tricky()));
}

TEST(SongWriters, OpenLyricsGivesTheSameSongBackButArtistAndAttachment) {
  const ReadSongs read = ReadOpenLyrics(WriteOpenLyrics(Tricky()));
  ASSERT_FALSE(read.Error) << read.Error->Describe();
  ASSERT_EQ(read.Songs.size(), 1u);
  Song expected = WithoutAttachment(Tricky());
  expected.Artist.clear();  // OpenLyrics has no performer
  EXPECT_EQ(Shown(read.Songs[0]), Shown(expected));
}

TEST(SongWriters, PlainTextGivesTheTextBack) {
  Song song = Tricky();
  song.Stanzas[1].Text = {Utf8ToCp1251("припев")};
  const ReadSongs read = ReadPlainText(WritePlainText(song));
  ASSERT_FALSE(read.Error) << read.Error->Describe();
  ASSERT_EQ(read.Songs.size(), 1u);
  Song expected = song;
  expected.Artist.clear();  // plain text names neither artist nor album
  expected.Album.clear();
  EXPECT_EQ(Shown(read.Songs[0]), Shown(expected));
}

TEST(SongWriters, ChordProFileAsWritten) {
  const Song song = MakeSong("Т", {"Слова: А"}, {Verse({"[x]"}), Refrain({"п"}, true), Verse({"в"})}, "А", "Б");
  EXPECT_EQ(WriteChordPro(song),
            "{title: Т}\r\n{artist: А}\r\n{album: Б}\r\n{subtitle: Слова: А}\r\n\r\n\\u005Bx\\u005D\r\n"
            "{start_of_chorus}\r\nп\r\n{end_of_chorus}\r\n\r\nв\r\n");
}

TEST(SongWriters, OpenLyricsNamesARefrainSungAgainOnce) {
  const Song song = MakeSong("Т", {}, {Refrain({"п"}), Verse({"а"}), Refrain({"п"}), Refrain({"д"})});
  const std::string xml = WriteOpenLyrics(song);
  EXPECT_NE(xml.find("<verseOrder>c1 v1 c1 c2</verseOrder>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<verse name=\"c1\">"), xml.rfind("<verse name=\"c1\">"));
}

TEST(SongWriters, PlainTextFileAsWritten) {
  const Song song = MakeSong("Т", {"Слова: А"}, {Verse({"а", "б"}), Refrain({"п"}, true), Verse({"в"}, true)});
  EXPECT_EQ(WritePlainText(song), "Т\r\nСлова: А\r\n\r\nа\r\nб\r\nПрипев:\r\nп\r\n\r\nв\r\n");
}

}  // namespace
}  // namespace zelvo::songs
