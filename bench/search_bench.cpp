// Times the title and phrase searches on synthetic libraries and prints each figure next to
// what it is measured against:
//   zelvo_search_bench [--texts N] [--tracks N] [--keep] [--no-rg]
// The phrase search runs over N texts of about 2.6 KB of Russian verse (default 40,000,
// about 100 MB; 166,000 is the size of a large real collection), beside memcpy of the same
// bytes and beside ripgrep ("rg -F -i") over the same texts written out as UTF-8 files. The
// title search runs over the standard synthetic library of --tracks tracks (default
// 1,000,000).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/bench_timing.h"
#include "bench/synthetic_library.h"
#include "core/app/constants.h"
#include "core/library/catalogue/text_entries.h"
#include "core/search/search_cache.h"
#include "core/search/search_run.h"
#include "core/text/cp1251.h"

namespace zelvo::bench {
namespace {

namespace fs = std::filesystem;
// Returns the value after the first match of `name`. The last argument is never read as a name
// because it would have no value. std::stoi throws on a value that is not a number.
int IntOption(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::stoi(argv[i + 1]);
  return fallback;
}

// Counts what a search finds.
class Counter : public search::SearchObserver {
 public:
  bool StopRequested() override { return false; }
  void Progress(std::span<const std::uint32_t> found, std::int64_t) override { hits += static_cast<long>(found.size()); }
  long hits = 0;
};

// Runs one search with no artist hidden and returns the total number of rows found. The query is
// converted from UTF-8 to windows-1251. Title searches pass null for `texts`.
long Search(const search::SearchLibrary& library, const ArchiveMapping* texts, search::SearchMode mode,
            const std::string& queryUtf8, unsigned threads) {
  const search::SearchRequest request{mode, Utf8ToCp1251(queryUtf8), false, std::string(kDefaultTextKey), threads};
  Counter counter;
  search::RunSearch(library, texts, request, std::vector<bool>(library.Artists().size(), false), counter);
  return counter.hits;
}

// Decimal megabytes per second. For example, 100e6 bytes in 0.05 s gives 2000 MB/s.
double MbPerS(double bytes, double seconds) { return bytes / 1e6 / seconds; }

// The texts decoded and written as UTF-8 files, one per text, as a user would keep them.
void WriteTextFiles(const search::SearchLibrary& library, const ArchiveMapping& texts, const fs::path& dir) {
  // A text slot is indexed by the same number as its candidate, so slots[i] holds the text of
  // Candidates()[i].
  const auto& slots = library.TextSlots();
  for (std::size_t i = 0; i < library.Candidates().size(); ++i) {
    const search::Candidate& c = library.Candidates()[i];
    const fs::path folder = dir / Cp1251ToUtf8(library.Artists()[c.artist]) / Cp1251ToUtf8(library.Albums()[c.album]);
    // A folder is created for the first candidate and whenever the album changes from the one
    // before. This relies on each album's candidates being consecutive.
    if (i == 0 || c.album != library.Candidates()[i - 1].album) fs::create_directories(folder);
    const Lines lines = DropByProductLine(
        DecodeScrambledBytes(texts.Bytes(slots[i].offset, slots[i].length), kDefaultTextKey));
    // The temporary stream writes the whole text and closes at the end of the statement.
    std::ofstream(folder / (Cp1251ToUtf8(library.TrackName(c)) + ".txt"), std::ios::binary)
        << Cp1251ToUtf8(JoinLines(lines));
  }
}

// Builds a verse library of `texts` texts and times preparing it. It then times copying its stored
// bytes as a baseline, and phrase searches on one thread and on every core. Last, it writes the
// texts out as files and times ripgrep over them, unless that is turned off.
void BenchPhrase(const fs::path& work, int texts, bool withRipgrep) {
  const fs::path file = work / "verse.dat";
  const LibrarySize size = VerseLibrary(texts);
  WriteSyntheticLibrary(file, size, kDefaultTextKey);
  TPAKFile archive;
  archive.OpenArchive(file, OpenMode::ReadOnly);
  search::SearchCache cache;
  std::shared_ptr<const ArchiveMapping> map;
  std::shared_ptr<const search::SearchLibrary> library;
  // Times the first TextsFor and LibraryFor calls on a fresh cache. These are the one-time costs a
  // first search pays.
  const double prepare = SecondsOf([&] {
    map = cache.TextsFor(archive);
    library = cache.LibraryFor(archive, true);
  });
  double bytes = 0;
  // All MB/s figures below count stored bytes, so search, memcpy and ripgrep are measured on the
  // same base.
  for (const search::TextSlot& slot : library->TextSlots()) bytes += static_cast<double>(slot.length);
  std::printf("phrase corpus: %d texts of Russian verse, %.1f MB of stored text (%.0f bytes each), %.1f MB file\n",
              texts, bytes / 1e6, bytes / texts, static_cast<double>(fs::file_size(file)) / 1e6);
  std::printf("  first search prepares the walk and the text slots once: %.1f ms\n", prepare * 1000);

  // The baseline copies each slot back to back into one buffer. It reads the same mapped bytes
  // without searching them.
  std::string copy(static_cast<std::size_t>(bytes), '\0');
  const double memcpySeconds = BestSecondsOf(5, [&] {
    char* out = copy.data();
    for (const search::TextSlot& slot : library->TextSlots()) {
      std::memcpy(out, map->Bytes(slot.offset, slot.length).data(), static_cast<std::size_t>(slot.length));
      out += slot.length;
    }
  });

  // With no match, every text is read in full, so the time covers the whole corpus.
  const std::string absent = "полночный трамвай";  // letters of no text
  const std::string frequent = "ветер";
  // hardware_concurrency may return 0, so at least one thread is used.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  long absentHits = 0;
  long frequentHits = 0;
  const double one = BestSecondsOf(3, [&] { absentHits = Search(*library, map.get(), search::SearchMode::Phrase, absent, 1); });
  const double all = BestSecondsOf(3, [&] { absentHits = Search(*library, map.get(), search::SearchMode::Phrase, absent, cores); });
  const double found = BestSecondsOf(3, [&] { frequentHits = Search(*library, map.get(), search::SearchMode::Phrase, frequent, cores); });
  // The ratio is search time over memcpy time. For example, 50 ms against 10 ms prints 5.0x
  // slower.
  std::printf("  %-40s %8.1f ms %8.0f MB/s   memcpy of the same bytes %8.0f MB/s   ratio %5.1fx slower\n",
              "phrase search, 1 thread (no match)", one * 1000, MbPerS(bytes, one), MbPerS(bytes, memcpySeconds),
              one / memcpySeconds);
  std::printf("  %-40s %8.1f ms %8.0f MB/s   memcpy of the same bytes %8.0f MB/s   ratio %5.1fx slower\n",
              ("phrase search, " + std::to_string(cores) + " threads (no match)").c_str(), all * 1000,
              MbPerS(bytes, all), MbPerS(bytes, memcpySeconds), all / memcpySeconds);
  std::printf("  %-40s %8.1f ms %8.0f MB/s   (%ld texts found)\n",
              ("phrase search, " + std::to_string(cores) + " threads (frequent)").c_str(), found * 1000,
              MbPerS(bytes, found), frequentHits);
  (void)absentHits;

  if (!withRipgrep) return;
  if (std::system("command -v rg >/dev/null 2>&1") != 0) {
    std::printf("  ripgrep (rg) is not installed: scripts/install-deps.sh installs it\n");
    return;
  }
  const fs::path textDir = work / "texts";
  // Writing the files is timed and printed separately, so it is not part of the ripgrep time.
  const double writing = SecondsOf([&] { WriteTextFiles(*library, *map, textDir); });
  std::printf("  the texts written as %d UTF-8 files in %.1f s\n", texts, writing);
  // -F matches a fixed string, -i ignores case, and -l lists file names only, with the output
  // discarded. The phrase and the folder are put in single quotes, and the phrase holds none.
  const std::string command = "rg -F -i -l --no-messages '" + absent + "' '" + textDir.string() + "' >/dev/null";
  const double rg = BestSecondsOf(3, [&] { (void)std::system(command.c_str()); });
  // The speed-up is ripgrep time over the all-core search time. For example, 300 ms against 100 ms
  // gives 3.0x, and a figure of 1x or more meets the target.
  std::printf("  %-40s %8.1f ms %8.0f MB/s   phrase search (%u threads) %8.0f MB/s   speed-up %5.1fx   (target >= 1x)\n",
              "rg -F -i over the files (no match)", rg * 1000, MbPerS(bytes, rg), cores, MbPerS(bytes, all), rg / all);
}

void BenchTitle(const fs::path& work, int tracks) {
  const fs::path file = work / "titles.dat";
  LibrarySize size;
  size.Tracks = tracks;
  // Ten tracks per album and a hundred per artist, so 1,000,000 tracks give 100,000 albums and
  // 10,000 artists. The max(1, ...) keeps at least one of each for small counts.
  size.Albums = std::max(1, tracks / 10);
  size.Artists = std::max(1, tracks / 100);
  WriteSyntheticLibrary(file, size, kDefaultTextKey);
  TPAKFile archive;
  archive.OpenArchive(file, OpenMode::ReadOnly);
  search::SearchCache cache;
  std::shared_ptr<const search::SearchLibrary> library;
  long hits = 0;
  // Building the library without texts and the first search are timed together, as a user's first
  // search would pay both.
  const double first = SecondsOf([&] {
    library = cache.LibraryFor(archive, false);
    hits = Search(*library, nullptr, search::SearchMode::Title, "Track 007", 1);
  });
  std::printf("title search: synthetic library of %d tracks\n", tracks);
  std::printf("  %-40s %8.1f ms   (builds the walk once: %zu candidates)\n", "first search after opening", first * 1000,
              library->Candidates().size());
  long none = 0;
  const double miss = BestSecondsOf(5, [&] { none = Search(*library, nullptr, search::SearchMode::Title, "песня", 1); });
  const double many = BestSecondsOf(5, [&] { hits = Search(*library, nullptr, search::SearchMode::Title, "Track 007", 1); });
  // The same label format is used for both title searches, so the found counts line up.
  std::printf("  %-40s %8.1f ms   (%ld found; target < 50 ms)\n", "title search, no match", miss * 1000, none);
  std::printf("  %-40s %8.1f ms   (%ld found; target < 50 ms)\n", "title search, \"Track 007\"", many * 1000, hits);
  // The memory estimate is the candidates times sizeof(Candidate) plus twice the size of
  // NamePool(true). The per-track figure divides that sum by the requested track count.
  std::printf("  walk memory: %.1f MB (%.0f bytes per track)\n",
              static_cast<double>(library->Candidates().size() * sizeof(search::Candidate) +
                                  2 * library->NamePool(true).size()) / 1e6,
              static_cast<double>(library->Candidates().size() * sizeof(search::Candidate) +
                                  2 * library->NamePool(true).size()) / static_cast<double>(tracks));
}

// Reads the sizes, runs the phrase bench and then the title bench in one work folder named by
// process id, and removes that folder unless --keep is given.
int Run(int argc, char** argv) {
  const int texts = IntOption(argc, argv, "--texts", 40'000);
  const int tracks = IntOption(argc, argv, "--tracks", 1'000'000);
  const fs::path work = fs::temp_directory_path() / ("zelvo-search-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  // --no-rg skips writing the files and running ripgrep.
  BenchPhrase(work, texts, !HasFlag(argc, argv, "--no-rg"));
  BenchTitle(work, tracks);
  // With --keep, the archives and text files stay, and their folder is printed.
  if (HasFlag(argc, argv, "--keep")) {
    std::printf("kept: %s\n", work.c_str());
  } else {
    fs::remove_all(work);
  }
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) { return zelvo::bench::RunReporting("zelvo_search_bench", zelvo::bench::Run, argc, argv); }
