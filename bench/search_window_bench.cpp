// Times the search window on the synthetic library: from pressing "Найти" to the first row
// on screen and to the full list, for a title query that matches a tenth of the tracks, and
// the longest time the window's event loop went without running meanwhile:
//   zelvo_search_window_bench [--tracks N]      (default 1,000,000; runs offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "bench/synthetic_library.h"
#include "core/app/app_state.h"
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
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--tracks") == 0) size.Tracks = std::stoi(argv[i + 1]);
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
  form.FindEd_1->setText("Track 007");
  const Timing first = TimeSearch(form);  // builds the walk of the library once
  const Timing again = TimeSearch(form);
  std::printf("search window: title query \"Track 007\" on %d tracks, %d rows (%d the first time)\n", size.Tracks,
              again.rows, first.rows);
  for (const auto& [what, timing] : {std::pair{"first search after opening", first}, std::pair{"next search", again}}) {
    std::printf("  %-28s first row %8.1f ms   full list %8.1f ms   the press %6.1f ms   longest stall after it %6.1f ms\n",
                what, timing.firstRowMs, timing.fullListMs, timing.pressMs, timing.longestStallMs);
  }
  std::printf("  (targets: full list < 1000 ms; the window never still for more than 100 ms)\n");
  form.close();
  std::filesystem::remove(file);
  return 0;
}
