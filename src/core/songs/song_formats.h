#pragma once
// Reading and writing the three formats songs are kept in: ChordPro, OpenLyrics 0.9 (XML) and
// plain text. Readers take a file's bytes (whatever its encoding: UTF-8 with or without its
// byte-order mark, UTF-16 with one, else windows-1251) and give windows-1251 songs; writers
// give UTF-8 files. Neither touches the disk. What each format's parts become is told in the
// README ("Import and export of songs").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/songs/song.h"
#include "core/songs/song_problem.h"

namespace zelvo::songs {

enum class SongFormat { Auto, ChordPro, OpenLyrics, Text };

// "auto", "chordpro", "openlyrics", "text" (the tool's --format values); nullopt otherwise.
std::optional<SongFormat> FormatNamed(std::string_view name);
std::string_view FormatName(SongFormat format);

// The format a file's name says: .cho .chordpro .chopro .crd .pro -> ChordPro, .xml ->
// OpenLyrics, .txt -> Text (letter case aside); Auto for any other name.
SongFormat FormatOfName(const std::filesystem::path& file);
// The extension a written file gets: ".cho", ".xml", ".txt".
std::string_view ExtensionOf(SongFormat format);

// A song file larger than this is refused unread (TooLarge): songs are a few KB.
inline constexpr std::int64_t kMaxSongFileBytes = std::int64_t{4} << 20;
// XML elements nested deeper than this are refused (XmlTooDeep).
inline constexpr int kMaxXmlDepth = 64;

struct ReadSongs {
  std::vector<Song> Songs;  // a ChordPro file may hold several ({new_song})
  std::optional<SongFileError> Error;  // set: the whole file is refused, Songs is empty
};

// `format` must not be Auto: the caller decides (FormatOfName, or what the user asked for).
ReadSongs ReadSongFile(std::string_view bytes, SongFormat format);

ReadSongs ReadChordPro(std::string_view bytes);
// No network, no document type, no entity of any kind: a file that declares them is refused
// unread (XmlDeclarations), so neither an entity bomb nor an external entity can act.
ReadSongs ReadOpenLyrics(std::string_view bytes);
ReadSongs ReadPlainText(std::string_view bytes);

// The UTF-8 file of a song (CR LF line ends for ChordPro and text, LF for XML); `format`
// must not be Auto.
std::string WriteSongFile(const Song& song, SongFormat format);
std::string WriteChordPro(const Song& song);
std::string WriteOpenLyrics(const Song& song);
std::string WritePlainText(const Song& song);

}  // namespace zelvo::songs
