// Times the library's read paths on a synthetic library and prints the figures, each next
// to the plain operation it is measured against:
//   zelvo_library_bench [--artists N] [--albums N] [--tracks N] [--sample K] [--keep]
// The reference catalogue costs artists × entries, so it runs for a sample of artists and
// the total is extrapolated (said so in the output).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_timing.h"
#include "bench/directory_read.h"
#include "bench/reference_catalogue.h"
#include "bench/synthetic_library.h"
#include "core/library/archive/archive_listing.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "core/library/catalogue/text_entries.h"

namespace zelvo::bench {
namespace {

double Ms(double seconds) { return seconds * 1000.0; }

// The ratio is seconds over baseSeconds: 2.0 means twice as slow as the baseline.
void PrintRatio(const char* what, double seconds, const char* baseline, double baseSeconds, const char* target) {
  std::printf("%-34s %10.1f ms   %-30s %10.1f ms   ratio %7.2fx   (target %s)\n", what, Ms(seconds), baseline,
              Ms(baseSeconds), seconds / baseSeconds, target);
}

int SampleSize(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--sample") == 0) return std::max(1, std::stoi(argv[i + 1]));
  return 20;
}

void BenchOpen(const std::filesystem::path& file, TPAKFile& archive) {
  size_t directoryBytes = 0;
  const double plain = BestSecondsOf(3, [&] { directoryBytes = PlainDirectoryRead(file); });
  const double whole = BestSecondsOf(3, [&] { WholeDirectoryRead(file); });
  // Each timed run closes and reopens the archive, so it is left open afterwards for the
  // benchmarks that follow.
  const double open = BestSecondsOf(3, [&] {
    archive.CloseAll();
    archive.OpenArchive(file, OpenMode::ReadOnly);
  });
  // The megabytes come from the byte count the plain read returned.
  std::printf("directory: %d entries, %.1f MB\n", archive.EntryCount(), directoryBytes / 1e6);
  PrintRatio("OpenArchive", open, "directory read whole", whole, "<= 3x");
  PrintRatio("OpenArchive", open, "plain directory read", plain, "none: the least reading");
}

void BenchCatalogue(const std::filesystem::path& file, const TPAKFile& archive, int sample) {
  const SortedTextList hidden;
  std::vector<tlist> chain;
  // The indexed build is timed whole; the reference is timed on a sample and scaled up to all
  // artists.
  const double indexed = BestSecondsOf(3, [&] { chain = BuildArtistCatalogue(archive, hidden); });
  const double plain = BestSecondsOf(3, [&] { PlainDirectoryRead(file); });

  std::vector<std::string> artists;
  const double listing = SecondsOf([&] { artists = ReferenceArtists(archive); });
  // With 10,000 artists and a sample of 20, the step is 500, so artists 0, 500, … 9,500 are
  // counted. With fewer artists than the sample, the step is 1 and every artist is counted.
  const int step = std::max<int>(1, static_cast<int>(artists.size()) / sample);
  int sampled = 0;
  int disagreements = 0;
  const double perArtist = SecondsOf([&] {
    for (size_t i = 0; i < artists.size() && sampled < sample; i += static_cast<size_t>(step), ++sampled) {
      const int count = ReferenceTextCount(archive, artists[i]);
      // The check assumes the catalogue and the reference list give artist i at the same index.
      // Count is text, so the reference's number is compared as a string.
      if (std::to_string(count) != chain[i].Count || artists[i] != chain[i].Artist) ++disagreements;
    }
  }) / sampled;
  // Listing once, plus one count per artist, estimates the reference over the whole library.
  const double reference = listing + perArtist * static_cast<double>(artists.size());

  std::printf("catalogue: %zu artists; reference run on %d sampled artists (%.2f ms each) plus the artist\n"
              "           listing (%.1f ms), extrapolated to all artists; sampled counts disagree: %d\n",
              chain.size(), sampled, Ms(perArtist), Ms(listing), disagreements);
  std::printf("%-34s %10.1f ms   %-30s %10.1f ms   speed-up %7.1fx   (target >= 100x)\n",
              "BuildArtistCatalogue", Ms(indexed), "reference, extrapolated", Ms(reference),
              reference / indexed);
  PrintRatio("BuildArtistCatalogue", indexed, "plain directory read", plain, "<= 10x");
}

void BenchLookups(const TPAKFile& archive) {
  // A fixed seed gives the same probe names on every run.
  std::mt19937 random(42);
  std::vector<std::string> probes;
  constexpr int kProbes = 1'000'000;
  probes.reserve(kProbes);
  for (int i = 0; i < kProbes; ++i) {
    std::string name = archive.Name(static_cast<int>(random() % static_cast<unsigned>(archive.EntryCount())));
    // Multiples of 4 get a suffix, so a quarter of the probes are absent. Multiples of 3 are
    // upper-cased, so some probes, such as number 12, are both.
    if (i % 4 == 0) name += "-absent";
    if (i % 3 == 0) name = UpperText(name);
    probes.push_back(std::move(name));
  }
  // This first call happens outside the timing, so any setup it triggers is not counted.
  archive.HasEntry("warm up the index");
  long found = 0;
  const double seconds = BestSecondsOf(3, [&] {
    // found is reset on each run, so the printed figure is from a single pass.
    found = 0;
    for (const auto& probe : probes) found += archive.HasEntry(probe) ? 1 : 0;
  });
  std::printf("%-34s %10.0f lookups/s (1,000,000 names, a quarter absent, a third upper-cased; %ld found)"
              "   (target >= 1,000,000/s)\n",
              "HasEntry", kProbes / seconds, found);
}

void BenchTextReading(const TPAKFile& archive, std::string_view key) {
  std::vector<std::string> tracks;
  archive.ForEachName([&](int, std::string_view name) {
    // Collecting stops at 100,000 track entries.
    if (name.ends_with(".zelvo") && tracks.size() < 100'000) tracks.emplace_back(name);
  });
  std::vector<std::string> stored;
  size_t bytes = 0;
  // The raw bytes are kept so the decode and memcpy timings leave out reading from the archive.
  for (const auto& name : tracks) {
    stored.push_back(*archive.ReadEntry(name));
    bytes += stored.back().size();
  }
  size_t lines = 0;
  const double read = BestSecondsOf(3, [&] {
    lines = 0;
    for (const auto& name : tracks) lines += ReadScrambledEntry(archive, name, key)->size();
  });
  const double decode = BestSecondsOf(3, [&] {
    for (const auto& bytesOfEntry : stored) lines += DecodeScrambledBytes(bytesOfEntry, key).size();
  });
  // One 64 KB target is reused for every copy.
  std::string target(1 << 16, '\0');
  const double copy = BestSecondsOf(3, [&] {
    for (const auto& bytesOfEntry : stored) std::memcpy(target.data(), bytesOfEntry.data(), bytesOfEntry.size());
  });
  std::printf("texts: %zu track entries, %.1f MB\n", tracks.size(), bytes / 1e6);
  std::printf("%-34s %10.1f MB/s   %-30s %10.1f MB/s   ratio %7.1fx slower\n", "ReadScrambledEntry (from archive)",
              bytes / read / 1e6, "memcpy of the same bytes", bytes / copy / 1e6, copy > 0 ? read / copy : 0.0);
  std::printf("%-34s %10.1f MB/s   %-30s %10.1f MB/s   ratio %7.1fx slower\n", "  decode and split only",
              bytes / decode / 1e6, "memcpy of the same bytes", bytes / copy / 1e6, copy > 0 ? decode / copy : 0.0);
}

// The main window lists the artist's album folders on every artist change and the album's
// tracks on every album change: both figures are per listing, over random artists, next to
// the plain pass over all names (timed on a sample of the same folders, which also checks
// that both answer alike).
void BenchFolderListing(const std::filesystem::path& file, TPAKFile& archive, int sample) {
  const std::vector<std::string> artists = ListArchiveDir(archive, "Text", "dir");
  // A library with no artist folders gets no listing figures.
  if (artists.empty()) return;
  std::mt19937 random(7);
  std::vector<std::string> artistFolders;
  std::vector<std::string> albumFolders;
  constexpr int kListings = 1000;
  while (static_cast<int>(artistFolders.size()) < kListings) {
    const std::string artistFolder = "Text/" + artists[random() % artists.size()];
    const std::vector<std::string> albums = ListArchiveDir(archive, artistFolder, "dir");
    // An artist with no album folders is drawn again, so every sampled artist has an album to
    // list.
    if (albums.empty()) continue;
    artistFolders.push_back(artistFolder);
    albumFolders.push_back(artistFolder + "/" + albums[random() % albums.size()]);
  }

  // The folder index is built while the archive opens: the first listing costs what the
  // later ones do.
  archive.CloseAll();
  // Reopening makes firstListing measure the first listing right after an open.
  archive.OpenArchive(file, OpenMode::ReadOnly);
  const double firstListing = SecondsOf([&] { ListArchiveDir(archive, artistFolders.front(), "dir"); });
  std::printf("folder listings: %d random artists and one album of each; the plain pass timed on %d of them;\n"
              "                 first listing after opening %.3f ms\n",
              kListings, sample, Ms(firstListing));

  const auto bench = [&](const char* what, const std::vector<std::string>& folders, const char* mode) {
    std::size_t listed = 0;
    const double indexed = BestSecondsOf(3, [&] {
      listed = 0;
      for (const auto& folder : folders) listed += ListArchiveDir(archive, folder, mode).size();
    }) / static_cast<double>(folders.size());
    // The plain pass covers at most as many folders as there are.
    const int sampled = std::min<int>(sample, static_cast<int>(folders.size()));
    int disagreements = 0;
    const double plain = SecondsOf([&] {
      for (int i = 0; i < sampled; ++i) {
        const auto& folder = folders[static_cast<std::size_t>(i)];
        // Each plain scan is compared with the indexed answer for the same folder.
        if (archive_listing::ScanArchiveDir(archive, folder, mode) != ListArchiveDir(archive, folder, mode))
          ++disagreements;
      }
    }) / sampled - indexed;
    // The indexed time is printed in microseconds and the plain pass in milliseconds.
    std::printf("%-34s %10.1f us   %-30s %10.1f ms   speed-up %7.0fx   (%.1f names each; disagree: %d)\n", what,
                indexed * 1e6, "plain pass over all names", Ms(plain), plain / indexed,
                static_cast<double>(listed) / static_cast<double>(folders.size()), disagreements);
  };
  bench("ListArchiveDir, artist's folder", artistFolders, "dir");
  bench("ListArchiveDir, album's folder", albumFolders, "file");
}

int Run(int argc, char** argv) {
  const LibrarySize size = ParseLibrarySize(argc, argv);
  const std::string key(kDefaultTextKey);
  // The process id in the file name keeps runs that happen at the same time apart.
  const auto file = std::filesystem::temp_directory_path() / ("zelvo-bench-" + std::to_string(::getpid()) + ".dat");
  std::printf("synthetic library: %d artists, %d albums, %d tracks\n", size.Artists, size.Albums, size.Tracks);
  long entries = 0;
  const double written = SecondsOf([&] { entries = WriteSyntheticLibrary(file, size, key); });
  std::printf("generated %ld entries, %.1f MB, in %.1f ms: %s\n", entries, std::filesystem::file_size(file) / 1e6,
              Ms(written), file.c_str());
  {
    // The archive lives in this block, so it is destroyed before the file is removed.
    TPAKFile archive;
    BenchOpen(file, archive);
    // The same sample size serves both the catalogue reference and the folder listing's plain
    // pass.
    BenchCatalogue(file, archive, SampleSize(argc, argv));
    BenchLookups(archive);
    BenchFolderListing(file, archive, SampleSize(argc, argv));
    BenchTextReading(archive, key);
  }
  // --keep leaves the generated library in the temporary folder.
  if (!HasFlag(argc, argv, "--keep")) std::filesystem::remove(file);
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

// An exception from Run is printed under the benchmark's name, and the exit code is 1.
int main(int argc, char** argv) { return zelvo::bench::RunReporting("zelvo_library_bench", zelvo::bench::Run, argc, argv); }
