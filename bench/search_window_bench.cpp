// Times the search window on the synthetic library: from pressing "Найти" to the first row
// on screen and to the full list, for a title query that matches a tenth of the tracks, and
// the longest time the window's event loop went without running meanwhile:
//   zelvo_search_window_bench [--tracks N]      (default 1,000,000; runs offscreen)
// With --phrase TEXT the library holds texts of Russian verse, the window's phrase index is
// built first in a cache folder of the run's own (its build time is printed), and the
// phrase search is timed with the index ready.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "bench/synthetic_library.h"
#include "core/app/app_state.h"
#include "ui/search/phrase_index_keeper.h"
#include "ui/search/search_form.h"
#include "ui/search/search_result_model.h"

namespace {

struct Timing {
  double firstRowMs = -1;
  double fullListMs = 0;
  double longestStallMs = 0;
  double pressMs = 0;
  int rows = 0;
};

// Presses the button and runs the event loop until the search has ended.
Timing TimeSearch(zelvo::TSearchForm& form) {
  Timing timing;
  QElapsedTimer clock;
  clock.start();
  form.FindBtClick();
  double last = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  timing.pressMs = last;  // clearing the earlier list and starting the search
  while (form.Searching()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    timing.longestStallMs = std::max(timing.longestStallMs, now - last);
    last = now;
    if (timing.firstRowMs < 0 && form.Results().rowCount() > 0) timing.firstRowMs = now;
  }
  timing.fullListMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  if (timing.firstRowMs < 0) timing.firstRowMs = timing.fullListMs;  // all rows came in the last step
  timing.rows = form.Results().rowCount();
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  zelvo::bench::LibrarySize size;
  size.Tracks = 1'000'000;
  const char* phrase = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--tracks") == 0) size.Tracks = std::stoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--phrase") == 0) phrase = argv[i + 1];
  }
  size.Verse = phrase != nullptr;
  size.Albums = std::max(1, size.Tracks / 10);
  size.Artists = std::max(1, size.Tracks / 100);
  const auto file = std::filesystem::temp_directory_path() / ("zelvo-window-bench-" + std::to_string(getpid()) + ".dat");
  zelvo::bench::WriteSyntheticLibrary(file, size, zelvo::kDefaultTextKey);

  zelvo::AppState state;
  state.PakFile.OpenArchive(file, zelvo::OpenMode::ReadOnly);
  state.Search.BuildAhead(state.PakFile);  // as the main window does once the library is open
  state.TextsTotal = size.Tracks;
  QLineEdit findEd;
  zelvo::SearchFormHost host;
  host.FindEd = &findEd;
  zelvo::TSearchForm form(state, host);
  form.show();
  // The window's own search on opening (of the empty box) ends before the timed one starts:
  // fired later, its press would cancel the timed search.
  while (form.Timer.isActive() || form.Searching()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  std::unique_ptr<zelvo::PhraseIndexKeeper> keeper;
  QStatusBar status;
  const auto cache = std::filesystem::temp_directory_path() / ("zelvo-window-bench-cache-" + std::to_string(getpid()));
  if (phrase != nullptr) {
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    QElapsedTimer clock;
    clock.start();
    keeper = std::make_unique<zelvo::PhraseIndexKeeper>(&status, nullptr);
    keeper->Start(state.PakFile, state.TextKey);
    while (!zelvo::ReadyPhraseIndex(state.PakFile)) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("phrase index of %d texts ready after %.1f s (read from the library, built, written, mapped)\n",
                size.Tracks, static_cast<double>(clock.elapsed()) / 1000);
    form.PageControl->setCurrentIndex(1);
    form.FindEd_2->setPlainText(QString::fromUtf8(phrase));
  } else {
    form.FindEd_1->setText("Track 007");
  }
  const Timing first = TimeSearch(form);  // builds the walk of the library once
  const Timing again = TimeSearch(form);
  std::printf("search window: %s query \"%s\" on %d tracks, %d rows (%d the first time)\n", phrase ? "phrase" : "title",
              phrase ? phrase : "Track 007", size.Tracks, again.rows, first.rows);
  for (const auto& [what, timing] : {std::pair{"first search after opening", first}, std::pair{"next search", again}}) {
    std::printf("  %-28s first row %8.1f ms   full list %8.1f ms   the press %6.1f ms   longest stall after it %6.1f ms\n",
                what, timing.firstRowMs, timing.fullListMs, timing.pressMs, timing.longestStallMs);
  }
  std::printf("  (targets: full list < 1000 ms; the window never still for more than 100 ms)\n");
  form.close();
  keeper.reset();
  std::filesystem::remove(file);
  std::filesystem::remove_all(cache);
  return 0;
}
