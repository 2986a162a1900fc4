// Times a songbook of one artist with many texts and prints it beside the goal:
//   zelvo_songbook_bench [--texts N] [--text-mb M] [--keep]
// The artist has N texts (default 1,000) of about 2.6 KB of Russian verse in ten albums;
// the book (title page, contents, each text on a new page, index, bookmarks) is written as
// the window writes it. The goal is 15 s for 1,000 texts on a 2-core machine. The peak
// memory of a book of a quarter as many texts is printed beside the whole one's, and
// beside the bound of 120 MB for a book of up to 30,000 texts. With --text-mb the artist
// has one text of M MB instead, whose peak memory is held to 150 MB for 5 MB.
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_timing.h"
#include "bench/synthetic_library.h"
#include "core/app/constants.h"
#include "core/songbook/book_plan.h"
#include "ui/print/songbook_pdf.h"

namespace zelvo::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kGoalSeconds = 15;
constexpr int kDefaultTexts = 1000;
constexpr double kBookBoundMegabytes = 120;  // for a book of up to 30,000 texts
constexpr double kTextBoundMegabytes = 150;  // for a book of one text of 5 MB

int IntOption(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::stoi(argv[i + 1]);
  return fallback;
}

// The processor time the process has had: on a machine shared with other work, the figure
// that the wall time would be on an idle one.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

print::SongbookRequest Request(const TPAKFile& archive, songbook::BookPlan plan) {
  print::SongbookRequest request;
  request.Archive = &archive;
  request.TextKey = std::string(kDefaultTextKey);
  request.Plan = std::move(plan);
  FontTP font;
  font.FontName = std::string(kDefFontName);
  font.FontSize = kDefFontSize;
  request.Style = print::StyleFromFont(font, false);
  return request;
}

// The book of one long text: its size, pages and peak memory.
int RunLongText(const fs::path& folder, int megabytes) {
  const fs::path library = folder / "zelvo.dat";
  WriteSyntheticLibrary(library, {1, 1, 1, true, megabytes * 1'000'000L}, kDefaultTextKey);
  TPAKFile archive;
  if (!archive.OpenArchive(library, OpenMode::ReadOnly)) throw std::runtime_error("cannot open the library");
  const fs::path book = folder / "book.pdf";
  int pages = 0;
  const double seconds = SecondsOf([&] {
    pages = print::WriteSongbookPdf(Request(archive, songbook::ComposeArtistBook(archive, {}, SyntheticArtistName(0))),
                                    book, {});
  });
  std::printf("songbook of one text of %d MB, %d pages: %.2f s, %.1f MB PDF\n", megabytes, pages, seconds,
              fs::file_size(book) / 1e6);
  std::printf("peak memory: %.1f MB (bound %.0f MB for 5 MB)\n", PeakKilobytes() / 1024.0, kTextBoundMegabytes);
  return 0;
}

int Run(int argc, char** argv) {
  const int texts = IntOption(argc, argv, "--texts", kDefaultTexts);
  const fs::path folder = fs::temp_directory_path() / ("zelvo-songbook-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  if (const int megabytes = IntOption(argc, argv, "--text-mb", 0); megabytes > 0) {
    RunLongText(folder, megabytes);
    if (!HasFlag(argc, argv, "--keep")) fs::remove_all(folder);
    return 0;
  }
  const fs::path library = folder / "zelvo.dat";
  WriteSyntheticLibrary(library, {1, 10, texts, true}, kDefaultTextKey);
  TPAKFile archive;
  if (!archive.OpenArchive(library, OpenMode::ReadOnly)) throw std::runtime_error("cannot open the library");
  const songbook::BookPlan plan = songbook::ComposeArtistBook(archive, {}, SyntheticArtistName(0));

  // A quarter of the book first: its peak memory is the baseline of the whole one's.
  songbook::BookPlan quarter = plan;
  quarter.Items.resize(plan.Items.size() / 4);
  print::WriteSongbookPdf(Request(archive, quarter), folder / "quarter.pdf", {});
  const long quarterPeak = PeakKilobytes();

  const fs::path book = folder / "book.pdf";
  int pages = 0;
  const double cpuBefore = CpuSeconds();
  const double seconds = SecondsOf([&] { pages = print::WriteSongbookPdf(Request(archive, plan), book, {}); });
  const double cpu = CpuSeconds() - cpuBefore;
  const long wholePeak = PeakKilobytes();

  std::printf("songbook of %zu texts, %d pages: %.2f s, %.1f MB PDF; goal %.0f s for %d texts: %.2f of the goal\n",
              plan.TextCount(), pages, seconds, fs::file_size(book) / 1e6, kGoalSeconds, kDefaultTexts,
              seconds / (kGoalSeconds * plan.TextCount() / kDefaultTexts));
  std::printf("processor time %.2f s: %.2f of the goal\n", cpu,
              cpu / (kGoalSeconds * plan.TextCount() / kDefaultTexts));
  std::printf("peak memory: %.1f MB after a quarter of the book, %.1f MB after the whole (ratio %.2f; bound %.0f MB)\n",
              quarterPeak / 1024.0, wholePeak / 1024.0, static_cast<double>(wholePeak) / quarterPeak, kBookBoundMegabytes);
  if (!HasFlag(argc, argv, "--keep")) fs::remove_all(folder);
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  return zelvo::bench::RunReporting("zelvo_songbook_bench", zelvo::bench::Run, argc, argv);
}
