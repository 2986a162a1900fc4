// Times reading in the text view, offscreen, on track pages of Russian verse:
//  - the find bar highlighting a phrase in a page of a 100 KB text and in the largest page
//    the view shows (256 KB; longer pages are cut): the first search on a page (its letters
//    mapped) and a search typed on the same page, goal under 20 ms, beside the view painted
//    without marks;
//  - one zoom step on the largest page: the page laid out anew and the view repainted,
//    goal under 50 ms.
//   zelvo_reading_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/bench_timing.h"
#include "bench/russian_verse.h"
#include "core/app/app_state.h"
#include "core/library/catalogue/track_text.h"
#include "core/pages/track_page.h"
#include "core/pages/zoom_steps.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "ui/pages/view/find_bar.h"
#include "ui/pages/view/text_view.h"

namespace {

constexpr double kHighlightGoalMs = 20;
constexpr double kZoomGoalMs = 50;
constexpr int kRuns = 5;

// A track page whose text holds about `bytes` bytes of verse.
std::string VersePage(std::size_t bytes) {
  std::string source = "[title]\r\nПесня\r\n[/title]\r\n[info]\r\nСлова: народные\r\n[/info]\r\n\r\n";
  source = zelvo::Utf8ToCp1251(source);
  for (int number = 0; source.size() < bytes; ++number) {
    const zelvo::TrackText verse = zelvo::ParseTrackText(zelvo::SplitLines(zelvo::bench::RussianVerseText("x", number)));
    for (const std::string& line : verse.Body) source += line + "\r\n";
  }
  zelvo::FontTP font;
  font.FontName = "Liberation Sans";
  font.FontSize = 10;
  const zelvo::TrackText track = zelvo::ParseTrackText(zelvo::SplitLines(source));
  return zelvo::BuildTrackPage(track, "Исполнитель", "Песня", font, "https://example.org");
}

// A measured span: the time on the clock, and the processor time this thread got in it, the
// figure a machine busy with other work does not inflate.
struct Span {
  double wallMs = 1e9;
  double cpuMs = 1e9;
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class Stopwatch {
 public:
  Stopwatch() : cpuStart_(ThreadCpuMs()) { clock_.start(); }
  // Keeps the fastest of the runs in `best`.
  void Into(Span& best) const {
    best.wallMs = std::min(best.wallMs, static_cast<double>(clock_.nsecsElapsed()) / 1e6);
    best.cpuMs = std::min(best.cpuMs, ThreadCpuMs() - cpuStart_);
  }

 private:
  QElapsedTimer clock_;
  double cpuStart_;
};

void Report(const char* what, const Span& span, double goalMs) {
  std::printf("  %-48s %7.2f ms (processor %7.2f ms)   goal %3.0f ms   ratio %.2f (%.2f)\n", what, span.wallMs,
              span.cpuMs, goalMs, span.wallMs / goalMs, span.cpuMs / goalMs);
}

void TimeHighlight(const char* name, std::size_t textBytes, const QString& phrase) {
  zelvo::ui::TextView view;
  view.resize(600, 700);
  view.show();
  view.LoadPage(VersePage(textBytes));
  zelvo::ui::FindBar bar(&view);
  QCoreApplication::processEvents();
  std::printf("%s: %lld characters shown\n", name, static_cast<long long>(view.document()->characterCount()));
  Span first;
  Span typed;
  Span bare;
  int places = 0;
  for (int run = 0; run < kRuns; ++run) {
    view.Clear();  // a new page: its letters are mapped again
    view.LoadPage(VersePage(textBytes));
    const Stopwatch onPage;
    bar.ShowPhrase(phrase, false);
    view.viewport()->repaint();
    onPage.Into(first);
    const Stopwatch typing;
    bar.FindText->setText(phrase + " ");  // one more key typed on the same page
    bar.FindNow();
    view.viewport()->repaint();
    typing.Into(typed);
    places = bar.Count();
    bar.Close();
    const Stopwatch unmarked;  // the reference: the same view painted without marks
    view.viewport()->repaint();
    unmarked.Into(bare);
  }
  std::printf("  phrase \"%s\": %d places\n", phrase.toUtf8().constData(), places);
  Report("first search on the page, highlighted and painted", first, kHighlightGoalMs);
  Report("a key typed on the same page", typed, kHighlightGoalMs);
  Report("reference: the view repainted without marks", bare, kHighlightGoalMs);
}

void TimeZoom() {
  zelvo::ui::TextView view;
  view.resize(600, 700);
  view.show();
  view.LoadPage(VersePage(400 * 1024));
  QCoreApplication::processEvents();
  static_cast<void>(view.document()->size());  // laid out whole before the timing
  Span step;
  Span whole;
  int percent = zelvo::kZoomNormal;
  for (int run = 0; run < kRuns * 2; ++run) {
    percent = zelvo::ZoomStep(percent, run % 2 == 0 ? 1 : -1);
    const Stopwatch zooming;
    view.SetZoom(percent);
    view.viewport()->repaint();
    zooming.Into(step);
    static_cast<void>(view.document()->size());
    zooming.Into(whole);
  }
  std::printf("zoom on the largest page (%lld characters shown):\n",
              static_cast<long long>(view.document()->characterCount()));
  Report("one step, the view repainted", step, kZoomGoalMs);
  Report("one step, the whole page laid out as well", whole, kZoomGoalMs);
}

int Run(int, char**) {
  TimeHighlight("100 KB text", 100 * 1024, "ветер снег");
  TimeHighlight("largest page (text of 400 KB, page cut at 256 KB)", 400 * 1024, "ветер снег");
  TimeHighlight("largest page, a phrase of one letter", 400 * 1024, "о");
  TimeZoom();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return zelvo::bench::RunReporting("zelvo_reading_bench", Run, argc, argv);
}
