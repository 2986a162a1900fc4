#pragma once
// An import: the songs gathered from files (core/songs/song_sources.h) put into the library
// in one write. How a program runs it, off its user-interface thread:
//   1. ScanSongSources(paths, format, {progress, &cancel}) on a worker thread;
//   2. when the scan says SomeWithoutArtist / SomeWithoutAlbum, ask once for the defaults;
//   3. ImportSongs(library, key, scan.Songs, defaults, {progress, &cancel}) on the worker
//      thread, while the windows leave the library object alone;
//   4. report Added and the refusals of both steps (file, line, ProblemText).
// The callbacks are called on the worker thread; the cancel flag is checked before each song
// and before the write: a cancelled import writes nothing. Once the write has begun it runs to
// its end (it takes seconds at most), and either all songs are in the library or none.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/library/edit/library_edit.h"
#include "core/songs/song_sources.h"

namespace zelvo::edit {

struct ImportDefaults {
  std::string Artist;  // windows-1251; for songs whose files name none (empty: the fallback)
  std::string Album;
};

struct ImportCallbacks {
  std::function<void(std::size_t done, std::size_t total)> OnSong;
  std::function<void()> OnWriting;  // the songs are planned; the library is being written
  std::function<void(std::int64_t written, std::int64_t total)> OnWrite;
  const std::atomic<bool>* Cancel = nullptr;
};

struct ImportResult {
  EditResult Write;   // how the write went (Saved lists the places of the texts added)
  std::size_t Added = 0;
  std::vector<songs::SongRefusal> Refused;  // songs that could not be stored, with file and line
  bool Cancelled = false;  // nothing was written
};

ImportResult ImportSongs(TPAKFile& library, std::string_view textKey, const std::vector<songs::SourceSong>& songs,
                         const ImportDefaults& defaults, const ImportCallbacks& callbacks = {});

}  // namespace zelvo::edit
