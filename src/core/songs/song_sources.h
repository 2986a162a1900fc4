#pragma once
// Gathering the songs of the files and folders a user names for an import: folders are read
// recursively, in the order of their names, without following any symbolic link out of the
// tree named and never entering a folder twice (a link back to a parent makes no loop); depth
// and the number of files are bounded. Every file is read as a regular file of bounded size.
// Nothing here touches a library: a program runs it off its user-interface thread.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/songs/song.h"
#include "core/songs/song_formats.h"
#include "core/songs/song_problem.h"

namespace zelvo::songs {

inline constexpr int kMaxFolderDepth = 32;
inline constexpr std::size_t kMaxImportFiles = 100000;

struct SourceSong {
  std::filesystem::path File;
  songs::Song Song;
};

struct SourceScan {
  std::vector<SourceSong> Songs;     // in the order of the sources named, folders by name
  std::vector<SongRefusal> Refused;  // each file refused, with its reason
  std::size_t FilesRead = 0;
  bool Cancelled = false;            // stopped at the cancel flag: Songs holds what was read
  // Some song leaves its artist or album to the import's defaults: a program asks for them
  // once for the whole import.
  bool SomeWithoutArtist = false;
  bool SomeWithoutAlbum = false;
};

struct ScanCallbacks {
  // After each file: files done and files found (the total is known once the folders are
  // walked, before the first file is read). Called on the scanning thread.
  std::function<void(std::size_t done, std::size_t total, const std::filesystem::path& file)> OnProgress;
  // Checked before each file; set from any thread.
  const std::atomic<bool>* Cancel = nullptr;
};

// `format` Auto takes each file by its name's format and, inside folders, leaves out files of
// other names (a folder's pictures and notes); a file named directly with an unknown name is
// refused (UnknownFormat). Another format reads every file named or found in that format.
SourceScan ScanSongSources(const std::vector<std::filesystem::path>& sources, SongFormat format,
                           const ScanCallbacks& callbacks = {});

}  // namespace zelvo::songs
