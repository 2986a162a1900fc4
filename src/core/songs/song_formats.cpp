/*
 * Maps format names and file extensions to SongFormat and back, and passes bytes or a Song to the
 * reader or writer of the chosen format. Auto works only as a name here: reading with it gives
 * UnknownFormat and writing gives an empty string, so the caller must settle the format first.
 */
#include "core/songs/song_formats.h"

#include <algorithm>

namespace zelvo::songs {

std::optional<SongFormat> FormatNamed(std::string_view name) {
  if (name == "auto") return SongFormat::Auto;
  if (name == "chordpro") return SongFormat::ChordPro;
  if (name == "openlyrics") return SongFormat::OpenLyrics;
  if (name == "text") return SongFormat::Text;
  return std::nullopt;
}

std::string_view FormatName(SongFormat format) {
  switch (format) {
    case SongFormat::Auto: return "auto";
    case SongFormat::ChordPro: return "chordpro";
    case SongFormat::OpenLyrics: return "openlyrics";
    case SongFormat::Text: return "text";
  }
  // Reached only for a value outside the listed enumerators.
  return "auto";
}

SongFormat FormatOfName(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // Lowercases ASCII letters only, so ".CHO" matches ".cho"; extension() includes the dot, and a
  // file name without one falls through to Auto.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  for (const std::string_view chordPro : {".cho", ".chordpro", ".chopro", ".crd", ".pro"})
    if (extension == chordPro) return SongFormat::ChordPro;
  if (extension == ".xml") return SongFormat::OpenLyrics;
  if (extension == ".txt") return SongFormat::Text;
  return SongFormat::Auto;
}

// Auto has no extension of its own and gives an empty string.
std::string_view ExtensionOf(SongFormat format) {
  switch (format) {
    case SongFormat::ChordPro: return ".cho";
    case SongFormat::OpenLyrics: return ".xml";
    case SongFormat::Text: return ".txt";
    case SongFormat::Auto: break;
  }
  return "";
}

ReadSongs ReadSongFile(std::string_view bytes, SongFormat format) {
  // The size limit is checked for every format before any reader sees the bytes.
  if (static_cast<std::int64_t>(bytes.size()) > kMaxSongFileBytes) {
    ReadSongs result;
    result.Error = SongFileError{SongProblem::TooLarge, 0, {}, {}};
    return result;
  }
  switch (format) {
    case SongFormat::ChordPro: return ReadChordPro(bytes);
    case SongFormat::OpenLyrics: return ReadOpenLyrics(bytes);
    case SongFormat::Text: return ReadPlainText(bytes);
    case SongFormat::Auto: break;
  }
  ReadSongs result;
  result.Error = SongFileError{SongProblem::UnknownFormat, 0, {}, {}};
  return result;
}

std::string WriteSongFile(const Song& song, SongFormat format) {
  switch (format) {
    case SongFormat::ChordPro: return WriteChordPro(song);
    case SongFormat::OpenLyrics: return WriteOpenLyrics(song);
    case SongFormat::Text: return WritePlainText(song);
    case SongFormat::Auto: break;
  }
  return {};
}

}  // namespace zelvo::songs
