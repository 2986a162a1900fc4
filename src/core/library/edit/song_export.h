#pragma once
// Writing texts of the library out as song files, one a text, into a folder:
// <folder>/<artist>/<album>/<track><extension>. Files are created new: an existing file is
// never replaced (that text is reported and skipped). Runs on any thread that alone reads the
// library object meanwhile.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/library/edit/library_edit.h"
#include "core/songs/song_formats.h"

namespace zelvo::edit {

// The tracks of an artist (every album, in the catalogue's order) or of one album, in the
// order the album shows them ("list" first); the whole library when `artist` is empty.
std::vector<TrackPlace> TracksOf(const TPAKFile& library, std::string_view artist,
                                 std::optional<std::string_view> album = std::nullopt);

struct ExportFailure {
  TrackPlace Place;
  std::string Error;   // English
  int SystemError = 0; // errno, when a call failed (EEXIST: the file was there already)
};

struct ExportResult {
  std::size_t Written = 0;
  std::vector<ExportFailure> Failed;
  bool Cancelled = false;
};

struct ExportCallbacks {
  std::function<void(std::size_t done, std::size_t total)> OnProgress;
  const std::atomic<bool>* Cancel = nullptr;
};

ExportResult ExportSongs(const TPAKFile& library, std::string_view textKey, const std::vector<TrackPlace>& tracks,
                         const std::filesystem::path& folder, songs::SongFormat format,
                         const ExportCallbacks& callbacks = {});

}  // namespace zelvo::edit
