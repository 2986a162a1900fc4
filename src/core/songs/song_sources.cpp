/*
 * Gathers an import's songs in two passes. SourceWalk first turns the named files and folders into
 * a bounded list of FoundFile entries and puts any refusal met on the way straight into the
 * SourceScan it holds by reference. ScanSongSources then reads each listed file and adds its songs
 * or its refusal to the same scan. Files and folders are told apart by device and inode, so each
 * is taken once whatever path reaches it, and the total is known before the first read.
 */
#include "core/songs/song_sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/io/regular_file.h"

namespace zelvo::songs {
namespace fs = std::filesystem;
namespace {

using FileId = std::pair<dev_t, ino_t>;

// Identity of what the path names once every link is followed (stat follows links); nullopt when
// stat fails.
std::optional<FileId> IdOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

// Compares whole components, so with root /a/b the path /a/b/c is inside and /a/bc is not; the
// root itself counts as inside.
bool Inside(const fs::path& path, const fs::path& root) {
  const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

struct FoundFile {
  fs::path Path;      // as the user sees it (inside the tree named)
  fs::path Real;      // what is read: the file itself, every link resolved
  SongFormat Format;
};

// Walks the sources into a list of files; refuses what cannot be taken on the way.
class SourceWalk {
 public:
  SourceWalk(SongFormat format, SourceScan& scan) : format_(format), scan_(scan) {}

  std::vector<FoundFile> Walk(const std::vector<fs::path>& sources) {
    for (const fs::path& source : sources) {
      if (Full()) break;
      std::error_code error;
      const fs::path real = fs::weakly_canonical(source, error);
      const fs::file_status status = fs::status(source, error);
      if (error || !fs::exists(status)) {
        Refuse(source, SongProblem::Unreadable, error ? error.message() : "no such file or folder");
      } else if (fs::is_directory(status)) {
        // Links met under this folder are judged against this folder alone.
        root_ = real;
        Folder(source, real, 0);
      } else if (fs::is_regular_file(status)) {
        const SongFormat format = format_ == SongFormat::Auto ? FormatOfName(source) : format_;
        if (format == SongFormat::Auto)
          Refuse(source, SongProblem::UnknownFormat);
        else
          Add(source, real, format);
      } else {
        Refuse(source, SongProblem::NotRegularFile);
      }
    }
    return std::move(files_);
  }

 private:
  bool Full() const { return files_.size() >= kMaxImportFiles; }

  void Refuse(const fs::path& file, SongProblem problem, std::string detail = {}) {
    scan_.Refused.push_back({file, SongFileError{problem, 0, {}, std::move(detail)}});
  }

  void Add(const fs::path& path, const fs::path& real, SongFormat format) {
    const std::optional<FileId> id = IdOf(real);
    // A duplicate returns before the limit check, so it never reports TooManyFiles. A file whose
    // identity cannot be read is never taken for a duplicate.
    if (id && !seenFiles_.insert(*id).second) return;  // the same file by another way
    if (Full()) {
      // Only the first file past the limit is refused, naming the limit; later ones are dropped
      // silently.
      if (!reportedFull_) Refuse(path, SongProblem::TooManyFiles, "at most " + std::to_string(kMaxImportFiles));
      reportedFull_ = true;
      return;
    }
    files_.push_back({path, real, format});
  }

  void Folder(const fs::path& shown, const fs::path& real, int depth) {
    const std::optional<FileId> id = IdOf(real);
    // The folder is marked seen before the depth check, so a too-deep folder is refused once. A
    // folder whose identity cannot be read is skipped without a refusal.
    if (!id || !seenFolders_.insert(*id).second) return;  // a loop, or a folder met already
    // Named folders have depth 0, so depths 0 to kMaxFolderDepth are read and the next level is
    // refused.
    if (depth > kMaxFolderDepth) {
      Refuse(shown, SongProblem::TreeTooDeep, "deeper than " + std::to_string(kMaxFolderDepth) + " folders");
      return;
    }
    std::vector<fs::directory_entry> children;
    std::error_code error;
    for (fs::directory_iterator it(real, error), end; !error && it != end; it.increment(error)) {
      // Every entry whose name starts with a dot, file or folder, is left out.
      if (it->path().filename().string().front() != '.') children.push_back(*it);
    }
    if (error) {
      Refuse(shown, SongProblem::Unreadable, error.message());
      return;
    }
    // Sorted by file name, so the order of songs does not depend on how the system lists entries.
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& child : children) {
      // Goes on while only Full is true, so that the next Add can report TooManyFiles once.
      if (Full() && reportedFull_) return;
      const fs::path childShown = shown / child.path().filename();
      fs::path childReal = child.path();
      std::error_code statusError;
      const fs::file_status own = child.symlink_status(statusError);
      if (fs::is_symlink(own)) {
        // A link is followed only to a place inside the tree named.
        childReal = fs::weakly_canonical(child.path(), statusError);
        if (statusError || !Inside(childReal, root_)) {
          // A link that leads out, or cannot be resolved, is refused only where its name or the
          // asked format would make it a song; otherwise it is skipped silently.
          if (format_ != SongFormat::Auto || FormatOfName(child.path()) != SongFormat::Auto)
            Refuse(childShown, SongProblem::NotRegularFile, "a link out of the folder imported");
          continue;
        }
      }
      const fs::file_status status = fs::status(childReal, statusError);
      if (fs::is_directory(status)) {
        Folder(childShown, childReal, depth + 1);
        continue;
      }
      // Folders were handled above, so only files are filtered by name here. A non-regular entry
      // with a song name is refused.
      const SongFormat format = format_ == SongFormat::Auto ? FormatOfName(child.path()) : format_;
      if (format == SongFormat::Auto) continue;  // pictures, notes: no song files
      if (fs::is_regular_file(status))
        Add(childShown, childReal, format);
      else
        Refuse(childShown, SongProblem::NotRegularFile);
    }
  }

  SongFormat format_;
  SourceScan& scan_;
  fs::path root_;
  std::vector<FoundFile> files_;
  std::set<FileId> seenFolders_;
  std::set<FileId> seenFiles_;
  bool reportedFull_ = false;
};

}  // namespace

SourceScan ScanSongSources(const std::vector<fs::path>& sources, SongFormat format, const ScanCallbacks& callbacks) {
  SourceScan scan;
  const std::vector<FoundFile> files = SourceWalk(format, scan).Walk(sources);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Checked before each file, so songs already read are kept and the remaining files are neither
    // read nor counted.
    if (callbacks.Cancel && callbacks.Cancel->load()) {
      scan.Cancelled = true;
      break;
    }
    const FoundFile& file = files[i];
    const RegularFileRead read = ReadRegularFile(file.Real, static_cast<std::size_t>(kMaxSongFileBytes));
    ++scan.FilesRead;
    if (read.Problem != FileReadProblem::None) {
      const SongProblem problem = read.Problem == FileReadProblem::TooLarge        ? SongProblem::TooLarge
                                  : read.Problem == FileReadProblem::NotRegularFile ? SongProblem::NotRegularFile
                                                                                    : SongProblem::Unreadable;
      std::string detail = read.SystemError ? std::error_code(read.SystemError, std::generic_category()).message() : "";
      scan.Refused.push_back({file.Path, SongFileError{problem, 0, {}, std::move(detail)}});
    } else {
      ReadSongs songs = ReadSongFile(read.Bytes, file.Format);
      if (songs.Error) {
        scan.Refused.push_back({file.Path, *songs.Error});
      } else {
        for (Song& song : songs.Songs) {
          scan.SomeWithoutArtist = scan.SomeWithoutArtist || song.Artist.empty();
          scan.SomeWithoutAlbum = scan.SomeWithoutAlbum || song.Album.empty();
          scan.Songs.push_back({file.Path, std::move(song)});
        }
      }
    }
    // Called for refused files too; done runs from 1 to the total.
    if (callbacks.OnProgress) callbacks.OnProgress(i + 1, files.size(), file.Path);
  }
  return scan;
}

}  // namespace zelvo::songs
