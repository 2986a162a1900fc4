// Times the program's start as a user meets it, on the synthetic library and on the demo
// library: from spawning a fresh process to the main window answering an event (shown, its
// first activation done, the library page painted), step by step, and the memory the process
// holds then and after a second of idle; then, on the synthetic library, the first change of
// artist and of album beside the later ones, and the artist box's drop-down list:
//   zelvo_startup_bench [--artists N] [--albums N] [--tracks N] [--library FILE] [--runs N] [--keep]
// Each run is a process of its own (this executable in its child mode runs the program's
// body), offscreen, without the splash window, with settings folders of its own; the files
// are read once beforehand, so they are in the page cache as after any earlier start.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "bench/bench_timing.h"
#include "bench/directory_read.h"
#include "bench/startup_probe.h"
#include "bench/startup_runs.h"
#include "bench/synthetic_library.h"
#include "core/app/constants.h"

namespace zelvo::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kStartTargetMs = 1000;

std::string OptionValue(int argc, char** argv, const char* option, std::string fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return argv[i + 1];
  return fallback;
}

// Reads the whole file, so that the runs find it in the page cache.
void ReadThrough(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
  }
}

// The synthetic library as "zelvo.dat" in a folder of its own: written there, or a link to
// the library named on the command line.
fs::path PrepareLibrary(const fs::path& folder, int argc, char** argv) {
  fs::create_directories(folder);
  const fs::path file = folder / "zelvo.dat";
  const std::string given = OptionValue(argc, argv, "--library", "");
  if (!given.empty()) {
    if (!fs::is_regular_file(given)) throw std::runtime_error("no library file " + given);
    fs::create_symlink(fs::absolute(given), file);
    std::printf("library: %s\n", given.c_str());
  } else {
    const LibrarySize size = ParseLibrarySize(argc, argv);
    WriteSyntheticLibrary(file, size, kDefaultTextKey);
    std::printf("synthetic library: %d artists, %d albums, %d tracks\n", size.Artists, size.Albums, size.Tracks);
  }
  return file;
}

// Megabytes of 10^6 bytes, as the other benchmarks print them; /proc gives kB of 1024 bytes.
// The benchmark's folder (library, settings folders, logs), removed at the end, also after a
// failed run, unless kept for a look.
class WorkFolder {
 public:
  WorkFolder(fs::path path, bool keep) : path_(std::move(path)), keep_(keep) { fs::create_directories(path_); }
  ~WorkFolder() {
    std::error_code ignored;
    if (!keep_) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  bool keep_;
};

double MB(long kilobytes) { return static_cast<double>(kilobytes) * 1024.0 / 1e6; }
double MB(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

void PrintSteps(const StartRun& big, const StartRun& demo) {
  std::printf("%-52s %12s %12s\n", "step (each from the end of the one before)", "library", "demo");
  double bigBefore = 0;
  double demoBefore = 0;
  for (const auto& [name, at] : big.Steps) {
    const double demoAt = demo.StepAt(name);
    std::printf("  %-50s %9.1f ms", name.c_str(), at - bigBefore);
    if (demoAt >= 0) std::printf(" %9.1f ms", demoAt - demoBefore);
    std::printf("\n");
    bigBefore = at;
    if (demoAt >= 0) demoBefore = demoAt;
  }
}

// One figure beside the one it is measured against, with their ratio and the target, if any.
void PrintBeside(const char* what, double value, const char* unit, const char* base, double baseValue,
                 const char* target = nullptr) {
  if (value < 0 || baseValue <= 0) {
    std::printf("%-42s (not timed: it needs two runs or more, and two items)\n", what);
    return;
  }
  std::printf("%-42s %8.1f %-2s   %-22s %8.1f %-2s   ratio %5.2fx", what, value, unit, base, baseValue, unit,
              value / baseValue);
  if (target != nullptr) std::printf("   (target %s)", target);
  std::printf("\n");
}

void PrintMemory(const StartRun& big, const StartRun& demo, double directoryMB) {
  std::printf("memory: peak = VmHWM when ready, settled = VmRSS after 1 s of idle\n");
  std::printf("  %-8s library %7.1f MB   demo %7.1f MB\n", "peak", MB(big.Peak.HwmKb), MB(demo.Peak.HwmKb));
  std::printf("  %-8s library %7.1f MB   demo %7.1f MB\n", "settled", MB(big.Settled.RssKb), MB(demo.Settled.RssKb));
  PrintBeside("library's share (library - demo), peak", MB(big.Peak.HwmKb - demo.Peak.HwmKb), "MB",
              "library's directory", directoryMB, "<= 0.5x");
  PrintBeside("library's share (library - demo), settled", MB(big.Settled.RssKb - demo.Settled.RssKb), "MB",
              "library's directory", directoryMB, "<= 0.5x");
}

// The two plain reads of the directory (see directory_read.h).
struct DirectoryReads {
  double piecesMs = 0;
  double wholeMs = 0;
};

void PrintStart(double bigMs, double demoMs, const DirectoryReads& reads) {
  PrintBeside("whole start, library", bigMs, "ms", "bound", kStartTargetMs, "<= 1x");
  PrintBeside("whole start, library", bigMs, "ms", "plain directory read", reads.piecesMs);
  PrintBeside("whole start, library", bigMs, "ms", "directory read whole", reads.wholeMs);
  PrintBeside("whole start, library", bigMs, "ms", "whole start, demo", demoMs);
}

void PrintActions(const std::vector<StartRun>& runs, double plainMs) {
  PrintBeside("first artist change", BestOf(runs, kFirstArtistChange), "ms", "median of later ones",
              MedianOf(runs, kLaterArtistChange), "<= 1x");
  PrintBeside("first album change", BestOf(runs, kFirstAlbumChange), "ms", "median of later ones",
              MedianOf(runs, kLaterAlbumChange), "<= 1x");
  PrintBeside("artist drop-down list opened", BestOf(runs, kDropDownFirst), "ms", "opened again",
              BestOf(runs, kDropDownAgain));
  std::printf("%-42s %8.1f ms\n", "artist box filled anew (as after update)", BestOf(runs, kArtistRefill));
  std::printf("the opening's two parts, timed apart after the start:\n");
  PrintBeside("  opening the archive", BestOf(runs, kOpenAlone), "ms", "plain directory read", plainMs);
  PrintBeside("  artist catalogue", BestOf(runs, kCatalogueAlone), "ms", "plain directory read", plainMs);
}

int Run(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv);
  const int runs = std::max(1, std::stoi(OptionValue(argc, argv, "--runs", "3")));
  const WorkFolder work(fs::temp_directory_path() / ("zelvo-startup-bench-" + std::to_string(::getpid())),
                        HasFlag(argc, argv, "--keep"));
  const fs::path bigFile = PrepareLibrary(work.Path() / "library", argc, argv);
  const fs::path demoFile = ZELVO_DEMO_LIBRARY;
  ReadThrough(bigFile);
  ReadThrough(demoFile);
  size_t directoryBytes = 0;
  DirectoryReads reads;
  reads.piecesMs = BestSecondsOf(3, [&] { directoryBytes = PlainDirectoryRead(bigFile); }) * 1000;
  reads.wholeMs = BestSecondsOf(3, [&] { WholeDirectoryRead(bigFile); }) * 1000;
  const double directoryMB = MB(std::uintmax_t{directoryBytes});
  std::printf("library: %.1f MB file, %.1f MB directory; demo library: %.1f MB file (%s)\n", MB(fs::file_size(bigFile)),
              directoryMB, MB(fs::file_size(demoFile)), demoFile.c_str());
  std::printf("start: a fresh process each run, offscreen, -nologo, settings folders of its own; best of %d runs\n",
              runs);

  StartRuns starter(work.Path());
  std::vector<StartRun> demoRuns;
  std::vector<StartRun> bigRuns;
  for (int i = 0; i < runs; ++i) {
    demoRuns.push_back(starter.Start(demoFile.parent_path(), FirstChange::None));
    bigRuns.push_back(starter.Start(bigFile.parent_path(), i % 2 == 0 ? FirstChange::Artist : FirstChange::Album));
  }
  const StartRun& big = Fastest(bigRuns);
  const StartRun& demo = Fastest(demoRuns);
  PrintSteps(big, demo);
  PrintStart(big.TotalMs(), demo.TotalMs(), reads);
  PrintMemory(big, demo, directoryMB);
  PrintActions(bigRuns, reads.piecesMs);
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) { return zelvo::bench::RunReporting("zelvo_startup_bench", zelvo::bench::Run, argc, argv); }
