// Times the application of an update and prints it beside what it is measured against:
//   zelvo_update_bench [--mb N] [--texts T] [--inplace-mb M] [--runs R] [--keep]
// 1. An update of 10,000 replaced texts, 100 deletions and 100 replaced covers applied to a
//    synthetic library of T texts (default 130,000; the update scales with them) and N MB
//    (default 1024), beside `cp` of the library file and a sync (target: at most 2x);
//    medians of R alternating runs (default 5).
// 2. The peak memory of the application, run in a child process, on that library and on
//    one with the same entries and covers a quarter the size: it must not grow with the library's size.
// 3. The in-place application (every entry one DeleteEntry and AddEntry on the library) beside
//    the engine on a small library of M MB (default 8) with an update of 100 texts, 10 deletions and 10 covers.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/archive_writer.h"
#include "bench/in_place_update.h"
#include "core/update/apply_update.h"

namespace zelvo::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTrackBytes = 3000;

struct Shape {
  int Tracks = 0;
  int Covers = 0;
  int CoverBytes = 0;
  int Replaced = 0;  // texts the update replaces
  int Deleted = 0;   // texts it deletes
  int NewCovers = 0; // covers it replaces
};

double SecondsOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string TrackName(int i) {
  return "Text/Artist " + std::to_string(i / 200) + "/Album " + std::to_string(i / 10) + "/Track " +
         std::to_string(i) + ".zelvo";
}
std::string CoverName(int i) { return "Images/cover" + std::to_string(i) + ".jpg"; }
std::string Filled(int bytes, int seed) { return std::string(static_cast<std::size_t>(bytes), static_cast<char>('A' + seed % 26)); }

void WriteLibrary(const fs::path& file, const Shape& shape) {
  ArchiveFileWriter writer(file);
  writer.Add("version", "2.1\r\n");
  writer.Add("score", "0\r\n0\r\n0\r\n");
  for (int i = 0; i < shape.Tracks; ++i) writer.Add(TrackName(i), Filled(kTrackBytes, i));
  for (int i = 0; i < shape.Covers; ++i) writer.Add(CoverName(i), Filled(shape.CoverBytes, i));
  writer.Finish();
}

// Replaces every k-th text, deletes others, replaces the first covers.
void WriteUpdate(const fs::path& file, const Shape& shape) {
  ArchiveFileWriter writer(file);
  writer.Add("update", "");
  writer.Add("version", "2.1\r\n");
  writer.Add("date", "2024-12-01\r\n");
  writer.Add("score", "1\r\n1\r\n" + std::to_string(shape.Replaced) + "\r\n");
  const int step = shape.Tracks / (shape.Replaced + shape.Deleted);
  std::string deletions;
  for (int i = 0; i < shape.Deleted; ++i) deletions += TrackName((shape.Replaced + i) * step) + "\r\n";
  writer.Add("delete", deletions);
  for (int i = 0; i < shape.NewCovers; ++i) writer.Add(CoverName(i), Filled(shape.CoverBytes, i + 1));
  for (int i = 0; i < shape.Replaced; ++i) writer.Add(TrackName(i * step), Filled(kTrackBytes - 100, i + 7));
  writer.Finish();
}

void ApplyOrDie(const fs::path& library, const fs::path& update) {
  TPAKFile archive;
  TPAKFile updateArchive;
  if (!archive.OpenArchive(library, OpenMode::ReadWrite)) throw std::runtime_error("library not recognised");
  const update::ApplyResult result = update::ApplyUpdate(archive, updateArchive, update, {}, {});
  if (result.Status != update::ApplyStatus::Completed) {
    throw std::runtime_error("application failed: " + result.Error + result.Check.Detail);
  }
}

// The peak resident memory of the application alone, in a child process.
long PeakKilobytesOfApply(const fs::path& library, const fs::path& update) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      ApplyOrDie(library, update);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the child application failed");
  return usage.ru_maxrss;
}

double CopySeconds(const fs::path& from, const fs::path& to) {
  const std::string command = "cp '" + from.string() + "' '" + to.string() + "' && sync '" + to.string() + "'";
  const double seconds = SecondsOf([&] {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cp failed");
  });
  fs::remove(to);
  return seconds;
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MegabytesOf(const fs::path& file) { return static_cast<double>(fs::file_size(file)) / (1 << 20); }

int IntArg(int argc, char** argv, const char* flag, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return std::stoi(argv[i + 1]);
  return fallback;
}

// An update of one text in 13 replaced and one in 1,300 deleted: 10,000 and 100 of the
// default 130,000 texts.
Shape LargeShape(int tracks, int megabytes, int coverBytes) {
  Shape shape;
  shape.Tracks = tracks;
  shape.CoverBytes = coverBytes;
  const long long rest = static_cast<long long>(megabytes) * (1 << 20) - static_cast<long long>(shape.Tracks) * kTrackBytes;
  shape.Covers = static_cast<int>(std::max<long long>(200, rest / coverBytes));
  shape.Replaced = std::max(1, tracks / 13);
  shape.Deleted = std::max(1, tracks / 1300);
  shape.NewCovers = 100;
  return shape;
}

void Run(int argc, char** argv) {
  const int megabytes = IntArg(argc, argv, "--mb", 1024);
  const int inPlaceMegabytes = IntArg(argc, argv, "--inplace-mb", 8);
  const int runs = std::max(1, IntArg(argc, argv, "--runs", 5));
  bool keep = false;
  for (int i = 1; i < argc; ++i) keep = keep || std::strcmp(argv[i], "--keep") == 0;
  const fs::path folder = fs::temp_directory_path() / ("zelvo-update-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path library = folder / "zelvo.dat";
  const fs::path update = folder / "u.udt";

  // 1. The large library beside cp.
  const Shape large = LargeShape(IntArg(argc, argv, "--texts", 130'000), megabytes, 30'000);
  WriteLibrary(library, large);
  WriteUpdate(update, large);
  std::printf("library: %d texts, %d covers, %.1f MB; update: %d texts, %d deletions, %d covers, %.1f MB\n",
              large.Tracks, large.Covers, MegabytesOf(library), large.Replaced, large.Deleted, large.NewCovers,
              MegabytesOf(update));
  const fs::path pristine = folder / "pristine.dat";
  fs::copy_file(library, pristine);
  // Alternating runs, each from the pristine library with every file on disk before the
  // clock starts: a write-back of earlier files would otherwise be charged to whoever syncs next.
  std::vector<double> copies;
  std::vector<double> applies;
  for (int run = 0; run < runs; ++run) {
    ::sync();
    copies.push_back(CopySeconds(library, folder / "copy.dat"));
    fs::copy_file(pristine, library, fs::copy_options::overwrite_existing);
    ::sync();
    applies.push_back(SecondsOf([&] { ApplyOrDie(library, update); }));
  }
  const double copy = MedianOf(copies);
  const double apply = MedianOf(applies);
  std::printf("%-36s %9.1f ms   %-24s %9.1f ms   ratio %5.2fx   (target <= 2x; medians of %d alternating runs)\n",
              "apply update (plan, write, rename)", apply * 1e3, "cp of the library + sync", copy * 1e3, apply / copy,
              runs);

  // 2. Peak memory on the large library and on one of the same entries with smaller covers.
  fs::copy_file(pristine, library, fs::copy_options::overwrite_existing);
  const long largePeak = PeakKilobytesOfApply(library, update);
  const double largeSize = MegabytesOf(pristine);
  Shape quarter = large;
  quarter.CoverBytes = large.CoverBytes / 4;
  WriteLibrary(library, quarter);
  WriteUpdate(update, quarter);
  const double quarterSize = MegabytesOf(library);
  const long quarterPeak = PeakKilobytesOfApply(library, update);
  std::printf("peak RSS of the application: %.1f MB on %.0f MB, %.1f MB on %.0f MB (same entries; ratio %.2fx)\n",
              largePeak / 1024.0, largeSize, quarterPeak / 1024.0, quarterSize, double(largePeak) / quarterPeak);

  // 3. The in-place sequence beside the engine on a small library.
  Shape tiny;
  tiny.Tracks = inPlaceMegabytes * (1 << 20) / 2 / kTrackBytes;
  tiny.CoverBytes = 30'000;
  tiny.Covers = inPlaceMegabytes * (1 << 20) / 2 / tiny.CoverBytes;
  tiny.Replaced = 100;
  tiny.Deleted = 10;
  tiny.NewCovers = 10;
  WriteLibrary(library, tiny);
  WriteUpdate(update, tiny);
  fs::copy_file(library, pristine, fs::copy_options::overwrite_existing);
  const double engine = SecondsOf([&] { ApplyOrDie(library, update); });
  fs::copy_file(pristine, library, fs::copy_options::overwrite_existing);
  const double inPlace = SecondsOf([&] {
    TPAKFile archive;
    TPAKFile updateArchive;
    archive.OpenArchive(library, OpenMode::ReadWrite);
    updateArchive.OpenArchive(update, OpenMode::ReadOnly);
    ApplyUpdateInPlace(archive, updateArchive);
  });
  std::printf("small library %.1f MB, update of %d texts, %d deletions, %d covers:\n", MegabytesOf(pristine),
              tiny.Replaced, tiny.Deleted, tiny.NewCovers);
  std::printf("%-36s %9.1f ms   %-24s %9.1f ms   speed-up %6.1fx\n", "apply update (plan, write, rename)",
              engine * 1e3, "in place, entry by entry", inPlace * 1e3, inPlace / engine);

  if (keep) {
    std::printf("kept: %s\n", folder.c_str());
  } else {
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) {
  try {
    zelvo::bench::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelvo_update_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
