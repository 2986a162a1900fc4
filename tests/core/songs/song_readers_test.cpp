// What each reader makes of small files: one row per rule of the mapping.
#include <gtest/gtest.h>

#include "core/songs/song_formats.h"
#include "song_cases.h"

namespace zelvo::songs {
namespace {

using test::MakeSong;
using test::Refrain;
using test::Shown;
using test::Verse;

// File holds the file's bytes, not a path.
struct ReadCase {
  const char* Name;
  SongFormat Format;
  std::string File;
  Song Expected;
};

class ReaderTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTable, ReadsTheSong) {
  const ReadCase& c = GetParam();
  // Songs are compared through Shown so that a failure prints both songs in readable UTF-8.
  const ReadSongs read = ReadSongFile(c.File, c.Format);
  ASSERT_FALSE(read.Error) << read.Error->Describe();
  ASSERT_EQ(read.Songs.size(), 1u);
  EXPECT_EQ(Shown(read.Songs[0]), Shown(c.Expected));
}

// Opening element shared by the OpenLyrics cases and refusals; each case appends its own
// properties, lyrics and closing tag.
const char* const kOl = "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.9\">";

INSTANTIATE_TEST_SUITE_P(
    ChordPro, ReaderTable,
    ::testing::Values(
        ReadCase{"TitleArtistAlbumSubtitles", SongFormat::ChordPro,
                 "{title: Калинка}\n{artist: Хор}\n{album: Песни}\n{st: Слова: народные}\n{subtitle:Исполняет: хор}\n\n"
                 "Калинка моя\n",
                 MakeSong("Калинка", {"Слова: народные", "Исполняет: хор"}, {Verse({"Калинка моя"})}, "Хор", "Песни")},
        ReadCase{"ShortTitleComposerLyricistCopyright", SongFormat::ChordPro,
                 "{t:Парус}\r\n{composer: Варламов}\r\n{lyricist: Лермонтов}\r\n{copyright: 1841}\r\nБелеет парус\r\n",
                 MakeSong("Парус", {"Музыка: Варламов", "Слова: Лермонтов", "© 1841"}, {Verse({"Белеет парус"})})},
        ReadCase{"ChordsLeftOut", SongFormat::ChordPro,
                 "{title: Т}\n[Am]Тёмная ночь, только [Dm]пули\n[Am] [E7]\nсвис[C]тят\n",
                 MakeSong("Т", {}, {Verse({"Тёмная ночь, только пули", "свистят"})})},
        ReadCase{"ChorusSectionsAndRepeat", SongFormat::ChordPro,
                 "{title: Т}\nкуплет 1\n\n{soc}\nприпев\n{eoc}\n\nкуплет 2\n{chorus}\n",
                 MakeSong("Т", {}, {Verse({"куплет 1"}), Refrain({"припев"}), Verse({"куплет 2"}), Refrain({"припев"})})},
        ReadCase{"RefrainStraightUnderItsVerse", SongFormat::ChordPro,
                 "{title: Т}\nкуплет\n{start_of_chorus: Припев}\nприпев\n{end_of_chorus}\nещё\n",
                 MakeSong("Т", {}, {Verse({"куплет"}), Refrain({"припев"}, true), Verse({"ещё"}, true)})},
        ReadCase{"CommentsTabsGridsAndLayoutAreNoLyrics", SongFormat::ChordPro,
                 "# a note\n{title: Т}\n{c: Вступление}\n{ci: x}\n{new_page}\n{textfont: Arial}\n{sot}\ne|--0--|\n{eot}\n"
                 "{sog}\n| Am . |\n{eog}\nстрока\n",
                 MakeSong("Т", {}, {Verse({"строка"})})},
        ReadCase{"ContinuationEscapesSelectorsMeta", SongFormat::ChordPro,
                 "{meta: title Т}\n{title-guitar: Другой}\n{meta: artist А}\nначало \\\n    конец\n\\u0451лка\n",
                 MakeSong("Т", {}, {Verse({"начало конец", "ёлка"})}, "А")},
        ReadCase{"VerseAndBridgeSectionsAreLyrics", SongFormat::ChordPro,
                 "{title: Т}\n{sov}\nа\n{eov}\n{start_of_bridge}\nб\n{end_of_bridge}\n",
                 MakeSong("Т", {}, {Verse({"а"}), Verse({"б"}, true)})}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only the first title is kept; typed authors become "Слова:", "Музыка:" and "Перевод:" lines and
// an untyped one is kept as written; verseOrder c1 v1 c1 sets the stanza order, repeating c1; the
// songbook name becomes the album. Without verseOrder stanzas keep document order. Chords and
// comments are dropped while tag text stays; br splits lines, a newline with indent inside lines
// becomes one blank, several lines elements join, and two br in a row start a new stanza. The
// title is trimmed.
INSTANTIATE_TEST_SUITE_P(
    OpenLyrics, ReaderTable,
    ::testing::Values(
        ReadCase{"TitlesAuthorsSongbookVerseOrder", SongFormat::OpenLyrics,
                 std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kOl +
                     "<properties><titles><title>Калинка</title><title lang=\"en\">Kalinka</title></titles>"
                     "<authors><author type=\"words\">Ларионов</author><author type=\"music\">Он же</author>"
                     "<author type=\"translation\" lang=\"en\">X</author><author>Исполняет: хор</author></authors>"
                     "<verseOrder>c1 v1 c1</verseOrder><songbooks><songbook name=\"Песни\" entry=\"3\"/></songbooks>"
                     "</properties><lyrics><verse name=\"v1\"><lines>Ах, под сосною<br/>Спать</lines></verse>"
                     "<verse name=\"c1\"><lines>Калинка</lines></verse></lyrics></song>",
                 MakeSong("Калинка", {"Слова: Ларионов", "Музыка: Он же", "Перевод: X", "Исполняет: хор"},
                          {Refrain({"Калинка"}), Verse({"Ах, под сосною", "Спать"}), Refrain({"Калинка"})}, "", "Песни")},
        ReadCase{"DocumentOrderChordsTagsCommentsDropped", SongFormat::OpenLyrics,
                 std::string(kOl) +
                     "<properties><titles><title>  Т  </title></titles></properties><lyrics>"
                     "<verse name=\"v1\"><lines><chord name=\"Am\"/>Тём<chord name=\"Dm\">ная</chord> "
                     "<tag name=\"b\">ночь</tag><comment>тихо</comment><br/>\n   вторая\n строка</lines></verse>"
                     "<verse name=\"c1\"><lines>при</lines><lines>пев</lines></verse><verse name=\"b1\"><lines>мост"
                     "<br/><br/>после</lines></verse></lyrics></song>",
                 MakeSong("Т", {}, {Verse({"Тёмная ночь", "вторая строка"}), Refrain({"при", "пев"}), Verse({"мост"}),
                                    Verse({"после"})})}),
    [](const auto& info) { return std::string(info.param.Name); });

// Leading empty lines are skipped and the title trimmed; lines between title and the first empty
// line are info. One or more empty lines end a stanza. A "Припев:" or "chorus:" line starts a
// refrain and is dropped, and a refrain under its verse without an empty line is attached; a bare
// "припев" stays a lyric. Windows-1251 bytes, UTF-16 with its mark and UTF-8 with its mark are all
// read.
INSTANTIATE_TEST_SUITE_P(
    PlainText, ReaderTable,
    ::testing::Values(
        ReadCase{"TitleInfoStanzas", SongFormat::Text,
                 "\n\n  Парус  \nСлова: Лермонтов\n\nБелеет парус\nодинокий\n\n\nВ тумане\n",
                 MakeSong("Парус", {"Слова: Лермонтов"}, {Verse({"Белеет парус", "одинокий"}), Verse({"В тумане"})})},
        ReadCase{"RefrainLabels", SongFormat::Text,
                 "Т\n\nкуплет\nПрипев:\nприпев\n\nchorus:\nещё припев\n\nкуплет 2\nприпев\n",
                 MakeSong("Т", {}, {Verse({"куплет"}), Refrain({"припев"}, true), Refrain({"ещё припев"}), Verse({"куплет 2", "припев"})})},
        ReadCase{"Windows1251Bytes", SongFormat::Text, "\xCF\xE0\xF0\xF3\xF1\r\n\r\n\xE1\xE5\xEB\xE5\xE5\xF2\r\n",
                 MakeSong("Парус", {}, {Verse({"белеет"})})},
        ReadCase{"Utf16WithItsMark", SongFormat::Text, std::string("\xFF\xFE\x22\x04\n\0\n\0\x30\x04", 10),
                 MakeSong("Т", {}, {Verse({"а"})})},
        ReadCase{"Utf8WithItsMark", SongFormat::Text, "\xEF\xBB\xBFТ\n\nа\n", MakeSong("Т", {}, {Verse({"а"})})}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChordProReader, NewSongDirectiveStartsAnotherSong) {
  // {new_song} and {ns} each end a song; the trailing {ns} has nothing after it and adds no empty
  // third song.
  const ReadSongs read = ReadChordPro("{title: А}\nраз\n{new_song}\n{title: Б}\nдва\n{ns}\n");
  ASSERT_FALSE(read.Error);
  ASSERT_EQ(read.Songs.size(), 2u);
  EXPECT_EQ(Shown(read.Songs[1]), Shown(MakeSong("Б", {}, {Verse({"два"})})));
}

struct RefusalCase {
  const char* Name;
  SongFormat Format;
  std::string File;
  SongProblem Problem;
  // 1-based line in the file; 0 where the problem belongs to the whole song.
  int Line;
  std::string Character;
};

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, RefusesWithReasonAndLine) {
  const RefusalCase& c = GetParam();
  const ReadSongs read = ReadSongFile(c.File, c.Format);
  ASSERT_TRUE(read.Error);
  EXPECT_TRUE(read.Songs.empty());
  EXPECT_EQ(read.Error->Problem, c.Problem) << read.Error->Describe();
  EXPECT_EQ(read.Error->Line, c.Line) << read.Error->Describe();
  EXPECT_EQ(read.Error->Character, c.Character);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusalTable,
    ::testing::Values(
        RefusalCase{"CharacterOutsideTheCodePage", SongFormat::Text, "Т\n\nстрока\nnaïve café\n", SongProblem::Unstorable, 4, "ï"},
        RefusalCase{"ChineseInAChordProTitle", SongFormat::ChordPro, "\n{title: 歌}\nа\n", SongProblem::Unstorable, 2, "歌"},
        RefusalCase{"ZeroByte", SongFormat::ChordPro, std::string("{title: T}\nab\0c\n", 16), SongProblem::NotText, 2, ""},
        RefusalCase{"ControlCharacter", SongFormat::Text, "T\n\n\x01\x02\n", SongProblem::NotText, 3, ""},
        RefusalCase{"NoTitle", SongFormat::ChordPro, "строка\n", SongProblem::NoTitle, 0, ""},
        RefusalCase{"NoLyrics", SongFormat::Text, "Т\nинфо\n", SongProblem::NoLyrics, 0, ""},
        RefusalCase{"EmptyFile", SongFormat::ChordPro, "", SongProblem::NoLyrics, 0, ""},
        RefusalCase{"MalformedXml", SongFormat::OpenLyrics, std::string(kOl) + "\n<properties>\n</song>", SongProblem::XmlMalformed, 3, ""},
        RefusalCase{"OtherXml", SongFormat::OpenLyrics, "<html><body/></html>", SongProblem::NotOpenLyrics, 1, ""},
        RefusalCase{"UnstorableInXmlLines", SongFormat::OpenLyrics,
                    std::string(kOl) + "<properties><titles><title>T</title></titles></properties><lyrics>\n"
                                       "<verse name=\"v1\">\n<lines>ok<br/>♫ la</lines></verse></lyrics></song>",
                    SongProblem::Unstorable, 3, "♫"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zelvo::songs
