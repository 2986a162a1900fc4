#pragma once
// What every song reader must hold to for any bytes: no crash, a refusal or songs; every
// song it gives has a title and lyrics, is written by the format's writer, and can be
// stored with the text key or refused with a reason.
#include <cstdlib>
#include <string_view>

#include "core/app/constants.h"
#include "core/songs/library_text.h"
#include "core/songs/song_formats.h"

namespace zelvo::fuzz {

inline void CheckSongsRead(const songs::ReadSongs& read, songs::SongFormat format) {
  if (read.Error && !read.Songs.empty()) std::abort();
  for (const songs::Song& song : read.Songs) {
    if (song.Title.empty() || song.Stanzas.empty()) std::abort();
    for (const songs::Stanza& stanza : song.Stanzas)
      if (stanza.Text.empty()) std::abort();
    const std::string file = songs::WriteSongFile(song, format);
    const songs::ReadSongs again = songs::ReadSongFile(file, format);
    // A written song is always read again.
    if (again.Error || again.Songs.size() != 1) std::abort();
    if (format == songs::SongFormat::ChordPro && !(again.Songs[0] == song)) std::abort();
    const songs::StoredTrack stored = songs::StoreTrackText(songs::TrackLinesOf(song), kDefaultTextKey);
    if (!stored.Error && stored.Bytes.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) std::abort();
  }
}

}  // namespace zelvo::fuzz
