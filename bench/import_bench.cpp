// Times an import of song files into a library, as the program and `zelvo-pack import` run it:
//   zelvo_import_bench [--files N] [--keep]
// N files (default 10,000; a third each ChordPro, OpenLyrics and plain text, about 2.6 KB of
// Russian verse each) in a folder tree of 100 folders are read, parsed and put into a new
// library in one write. Target: at most 10 s for 10,000 files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_timing.h"
#include "bench/russian_verse.h"
#include "core/app/constants.h"
#include "core/library/catalogue/track_text.h"
#include "core/library/edit/song_import.h"
#include "core/songs/song_formats.h"
#include "core/text/lines.h"

namespace zelvo::bench {
namespace {
namespace fs = std::filesystem;

int FilesOption(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--files") == 0) return std::atoi(argv[i + 1]);
  return 10000;
}

void WriteSongFiles(const fs::path& folder, int count) {
  const songs::SongFormat formats[] = {songs::SongFormat::ChordPro, songs::SongFormat::OpenLyrics, songs::SongFormat::Text};
  for (int i = 0; i < count; ++i) {
    songs::Song song = songs::SongOfTrack(ParseTrackText(SplitLines(RussianVerseText("Song " + std::to_string(i), i))));
    song.Artist = "Artist " + std::to_string(i % 50);
    song.Album = "Album " + std::to_string(i % 200);
    const songs::SongFormat format = formats[i % 3];
    const fs::path dir = folder / ("folder " + std::to_string(i % 100));
    fs::create_directories(dir);
    const std::string bytes = songs::WriteSongFile(song, format);
    std::FILE* out = std::fopen((dir / ("song " + std::to_string(i) + std::string(songs::ExtensionOf(format)))).c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
      throw std::runtime_error("cannot write the song files");
  }
}

int Run(int argc, char** argv) {
  const int files = FilesOption(argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("zelvo-import-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  WriteSongFiles(folder / "songs", files);
  const fs::path libraryFile = folder / "zelvo.dat";
  if (!edit::CreateLibrary(libraryFile).Succeeded()) throw std::runtime_error("cannot create the library");
  TPAKFile library;
  library.OpenArchive(libraryFile, OpenMode::ReadWrite);

  songs::SourceScan scan;
  edit::ImportResult result;
  const double scanSeconds = SecondsOf([&] { scan = songs::ScanSongSources({folder / "songs"}, songs::SongFormat::Auto); });
  const double importSeconds =
      SecondsOf([&] { result = edit::ImportSongs(library, kDefaultTextKey, scan.Songs, {}); });
  if (!result.Write.Succeeded()) throw std::runtime_error(result.Write.Error);
  std::printf("import of %d files: %zu texts added, %zu refused\n", files, result.Added,
              scan.Refused.size() + result.Refused.size());
  std::printf("  reading and parsing: %.2f s\n  planning and writing the library: %.2f s\n  total: %.2f s (target: at most 10 s for 10,000 files)\n",
              scanSeconds, importSeconds, scanSeconds + importSeconds);
  std::printf("  library: %.1f MB\n", static_cast<double>(fs::file_size(libraryFile)) / 1e6);
  if (!HasFlag(argc, argv, "--keep")) fs::remove_all(folder);
  else std::printf("  kept in %s\n", folder.c_str());
  return result.Added == static_cast<std::size_t>(files) ? 0 : 1;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) { return zelvo::bench::RunReporting("zelvo_import_bench", zelvo::bench::Run, argc, argv); }
