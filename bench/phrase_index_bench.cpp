// Times the phrase search answered from the phrase index against the scan and against
// SQLite's FTS5 phrase query over the same texts, each one process per search (opening
// included), medians of 5:
//   zelvo_phrase_index_bench [--texts N]     (default 40,000 texts of Russian verse)
// Also prints the index's build time, size and share of the texts' size. The FTS5 column
// needs the sqlite3 program (scripts/install-deps.sh installs it); without it, it is left out.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/synthetic_library.h"
#include "core/app/constants.h"
#include "core/library/catalogue/text_entries.h"
#include "core/search/index/index_store.h"
#include "core/search/index/indexed_search.h"
#include "core/search/index/library_identity.h"
#include "core/search/search_cache.h"
#include "core/text/cp1251.h"

namespace zelvo::bench {
namespace {

namespace fs = std::filesystem;

// Runs a shell command; its standard output, and the median wall time of `runs` runs.
struct CommandTiming {
  // Holds the output of the last run only, because each run overwrites it.
  std::string out;
  // The middle element of the sorted times (index size / 2), in milliseconds. With 5 runs this is
  // the third fastest; with 1 run it is that run.
  double medianMs = 0;
  double medianCpuMs = 0;  // the processor time of the command, less disturbed by a busy machine
};

// Sums user and system time, in milliseconds, of every child already waited for. pclose waits for
// the shell, and the shell's own waited children are counted in with it. So the difference taken
// around one run is that run's processor time.
double ChildrenCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  // Seconds and microseconds are summed separately, then scaled. For example, 1 s + 0 s with
  // 250,000 µs + 500,000 µs gives 1000 + 750 = 1750 ms.
  return 1000.0 * static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs the command `runs` times through popen. The timed lambda reads the pipe to the end and then
// closes it, so each wall time covers the whole command, not just its start. Processor time is
// sampled before and after each run.
CommandTiming TimeCommand(const std::string& command, int runs) {
  CommandTiming timing;
  std::vector<double> times;
  std::vector<double> cpu;
  for (int i = 0; i < runs; ++i) {
    std::string out;
    const double cpuBefore = ChildrenCpuMs();
    times.push_back(1000 * SecondsOf([&] {
      FILE* pipe = ::popen(command.c_str(), "r");
      char buffer[65536];
      std::size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
      ::pclose(pipe);
    }));
    cpu.push_back(ChildrenCpuMs() - cpuBefore);
    timing.out = out;
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  // With an even count this picks the upper of the two middle values, so it is not their mean.
  timing.medianMs = times[times.size() / 2];
  timing.medianCpuMs = cpu[cpu.size() / 2];
  return timing;
}

// Never asks the search to stop. It adds the size of each batch of found rows, so `hits` ends as
// the total found.
class Counter : public search::SearchObserver {
 public:
  bool StopRequested() override { return false; }
  void Progress(std::span<const std::uint32_t> found, std::int64_t) override { hits += static_cast<long>(found.size()); }
  long hits = 0;
};

// Counts newline characters, so a last line without one is not counted. It is used as the number
// of rows a command printed.
long LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// For the shell: in single quotes, each single quote as '\''.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // For example, ab'c becomes 'ab'\''c': the quote closes, an escaped quote follows, and a new
  // quote opens.
  for (const char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

// The texts as an FTS5 table, one row per text, decoded to UTF-8.
void WriteFtsDatabase(const search::SearchLibrary& library, const ArchiveMapping& texts, const fs::path& db) {
  // The SQL script is written beside the database, fed to sqlite3, then removed.
  const fs::path sql = db.string() + ".sql";
  {
    // The stream lives only in this block, so the script is flushed and closed before sqlite3
    // reads it.
    std::ofstream out(sql, std::ios::binary);
    // All inserts sit between BEGIN and COMMIT, so they are committed as one transaction.
    out << "CREATE VIRTUAL TABLE texts USING fts5(body, tokenize = 'unicode61 remove_diacritics 2');\nBEGIN;\n";
    for (const search::TextSlot& slot : library.TextSlots()) {
      // Each slot's stored bytes are unscrambled with the default key. The by-product line is
      // dropped, the lines are joined, and the text is converted from windows-1251 to UTF-8.
      std::string body = Cp1251ToUtf8(JoinLines(DropByProductLine(DecodeScrambledBytes(texts.Bytes(slot.offset, slot.length), kDefaultTextKey))));
      std::string escaped;
      // Escapes for an SQL string literal by doubling each single quote, so it's becomes it''s.
      for (const char c : body) escaped += c == '\'' ? std::string("''") : std::string(1, c);
      out << "INSERT INTO texts VALUES('" << escaped << "');\n";
    }
    out << "COMMIT;\n";
  }
  (void)std::system(("sqlite3 " + Quoted(db.string()) + " < " + Quoted(sql.string())).c_str());
  fs::remove(sql);
}

int Run(int argc, char** argv) {
  int texts = 40'000;
  // The loop stops before the last argument, so a trailing --texts with no value is ignored. If
  // --texts appears twice, the later value wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--texts") == 0) texts = std::stoi(argv[i + 1]);
  // The process id in the folder name keeps runs that happen at the same time apart.
  const fs::path work = fs::temp_directory_path() / ("zelvo-phrase-index-bench-" + std::to_string(getpid()));
  fs::create_directories(work / "cache");
  // Child processes inherit this variable, so the pack program writes its index into this folder.
  // The OpenPhraseIndex call below reads from the same `zelvo` folder under it.
  setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
  const fs::path file = work / "verse.dat";
  const LibrarySize size = VerseLibrary(texts);
  WriteSyntheticLibrary(file, size, kDefaultTextKey);
  TPAKFile archive;
  archive.OpenArchive(file, OpenMode::ReadOnly);
  search::SearchCache cache;
  const auto map = cache.TextsFor(archive);
  const auto library = cache.LibraryFor(archive, true);
  // The total of stored slot lengths. It is the base for the index's share and for the MB figure.
  double bytes = 0;
  for (const search::TextSlot& slot : library->TextSlots()) bytes += static_cast<double>(slot.length);

  const std::string pack = ZELVO_PACK_EXE;
  // The index is built once, by the pack program in its own process, and timed as one run.
  const CommandTiming build = TimeCommand(Quoted(pack) + " index " + Quoted(file.string()), 1);
  // The index size is read as the number after the first tab of the output. If there is no tab,
  // npos + 1 wraps to 0 and the whole output is parsed. std::stod throws if no number leads the
  // text.
  const double indexBytes = std::stod(build.out.substr(build.out.find('\t') + 1));
  // The share is index bytes over stored text bytes. For example, a 30 MB index over 100 MB of
  // text prints 30.0 %.
  std::printf("phrase index of %d texts (%.1f MB of stored text): built in %.2f s, %.1f MB = %.1f %% of the texts (aim <= 35 %%)\n",
              texts, bytes / 1e6, build.medianMs / 1000, indexBytes / 1e6, 100 * indexBytes / bytes);

  // In one process with the walk built, as the search window runs a search.
  std::string why;
  // The index is looked up by library identity, text key and candidate count. If it cannot be
  // opened, `why` holds the reason and the run ends by throwing.
  const auto index = search::OpenPhraseIndex(
      fs::path(getenv("XDG_CACHE_HOME")) / "zelvo",
      {*search::LibraryIdentityOf(archive), kDefaultTextKey, static_cast<std::uint32_t>(library->Candidates().size())}, why);
  if (!index) throw std::runtime_error("the index cannot be read: " + why);
  std::printf("  in one process, walk ready, best of 5 (ms)      index     scan   rows\n");
  std::fflush(stdout);
  for (const char* phrase : {"тёмный берег", "помню знаю верю", "ветер снег ночь", "полночный трамвай", "зелёный"}) {
    long rows = 0;
    // Runs one search with no artist hidden (one false per artist). It uses the index if given, or
    // the scan when `with` is null. `rows` keeps the count from the last call.
    const auto run = [&](const search::PhraseIndex* with) {
      Counter counter;
      // The query is converted to windows-1251, the encoding the library's texts are kept in.
      const search::SearchRequest request{search::SearchMode::Phrase, Utf8ToCp1251(phrase), false, std::string(kDefaultTextKey), 0};
      search::RunSearchWithIndex(*library, map.get(), request, std::vector<bool>(library->Artists().size(), false), counter, with);
      rows = counter.hits;
    };
    // BestSecondsOf keeps the fastest of the five runs, unlike the medians of the per-process
    // table below.
    const double indexed = BestSecondsOf(5, [&] { run(index.get()); });
    const double scanned = BestSecondsOf(5, [&] { run(nullptr); });
    std::size_t candidates = 0;
    const double lookup = BestSecondsOf(5, [&] {
      const search::SearchRequest request{search::SearchMode::Phrase, Utf8ToCp1251(phrase), false, std::string(kDefaultTextKey), 0};
      // Times only the index lookup. An empty optional from IndexCandidates counts as 0
      // candidates.
      candidates = search::IndexCandidates(*library, request, *index).value_or(std::vector<std::uint32_t>{}).size();
    });
    std::printf("  %-44s %8.1f %8.1f   %ld   (%zu candidates, looked up in %.1f ms)\n", (std::string("\"") + phrase + "\"").c_str(),
                indexed * 1000, scanned * 1000, rows, candidates, lookup * 1000);
  }

  // The shell's `command -v` exits with 0 only when sqlite3 is found on the path.
  const bool withFts = std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
  const fs::path db = work / "texts.db";
  if (withFts) WriteFtsDatabase(*library, *map, db);
  std::printf("  one process per search, median of 5, wall ms (processor ms)      index            scan            FTS5   index/FTS5   rows (index, scan, FTS5)\n");
  for (const char* phrase : {"тёмный берег", "помню знаю верю", "ветер снег ночь", "ясный лес звучит", "мороз и солнце",
                             "полночный трамвай", "зелёный"}) {
    // Each search starts the pack program afresh, so its times include opening the archive and the
    // index.
    const std::string search = Quoted(pack) + " search " + Quoted(file.string()) + " --phrase " + Quoted(phrase);
    const CommandTiming indexed = TimeCommand(search, 5);
    // --no-index makes the same program answer by the scan.
    const CommandTiming scanned = TimeCommand(search + " --no-index", 5);
    std::printf("  %-34s %6.1f (%5.1f)  %6.1f (%5.1f)", (std::string("\"") + phrase + "\"").c_str(), indexed.medianMs,
                indexed.medianCpuMs, scanned.medianMs, scanned.medianCpuMs);
    if (withFts) {
      // The phrase goes in double quotes, which makes FTS5 treat it as a phrase, inside an SQL
      // string. None of the listed phrases holds a single quote, so no escaping is done.
      const std::string query = "SELECT rowid FROM texts WHERE texts MATCH '\"" + std::string(phrase) + "\"';";
      const CommandTiming fts = TimeCommand("sqlite3 " + Quoted(db.string()) + " " + Quoted(query), 5);
      // A ratio below 1 means the index was faster, e.g. 20 ms against 40 ms gives 0.50x. Row
      // counts are the lines each command printed.
      std::printf("  %6.1f (%5.1f) %7.2fx (%4.2fx)   %ld, %ld, %ld\n", fts.medianMs, fts.medianCpuMs, indexed.medianMs / fts.medianMs,
                  indexed.medianCpuMs / fts.medianCpuMs, LineCount(indexed.out), LineCount(scanned.out), LineCount(fts.out));
    } else {
      std::printf("        -            -   %ld, %ld (sqlite3 is not installed)\n", LineCount(indexed.out), LineCount(scanned.out));
    }
  }
  // Removes the archive, the cache with the index, and the FTS5 database together.
  fs::remove_all(work);
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) { return zelvo::bench::RunReporting("zelvo_phrase_index_bench", zelvo::bench::Run, argc, argv); }
