// Times reading in the text view, offscreen, on track pages of Russian verse:
//  - the find bar highlighting a phrase in a page of a 100 KB text and in the largest page
//    the view shows (256 KB; longer pages are cut): the first search on a page (its letters
//    mapped) and a search typed on the same page, goal under 20 ms;
//  - one zoom step on the largest page: the page laid out anew and the view repainted,
//    goal under 50 ms.
//   zelvo_reading_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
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

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

void Report(const char* what, double ms, double goalMs) {
  std::printf("  %-52s %8.2f ms   goal %4.0f ms   ratio %.2f\n", what, ms, goalMs, ms / goalMs);
}

void TimeHighlight(const char* name, std::size_t textBytes, const QString& phrase) {
  zelvo::ui::TextView view;
  view.resize(600, 700);
  view.show();
  view.LoadPage(VersePage(textBytes));
  zelvo::ui::FindBar bar(&view);
  QCoreApplication::processEvents();
  std::printf("%s: %lld characters shown\n", name, static_cast<long long>(view.document()->characterCount()));
  double first = 1e9;
  double typed = 1e9;
  int places = 0;
  for (int run = 0; run < kRuns; ++run) {
    view.Clear();  // a new page: its letters are mapped again
    view.LoadPage(VersePage(textBytes));
    QElapsedTimer clock;
    clock.start();
    bar.ShowPhrase(phrase, false);
    view.viewport()->repaint();
    first = std::min(first, Milliseconds(clock));
    clock.restart();
    bar.FindText->setText(phrase + " ");  // one more key typed on the same page
    bar.FindNow();
    view.viewport()->repaint();
    typed = std::min(typed, Milliseconds(clock));
    places = bar.Count();
  }
  std::printf("  phrase \"%s\": %d places\n", phrase.toUtf8().constData(), places);
  Report("first search on the page, highlighted and painted", first, kHighlightGoalMs);
  Report("a key typed on the same page", typed, kHighlightGoalMs);
}

void TimeZoom() {
  zelvo::ui::TextView view;
  view.resize(600, 700);
  view.show();
  view.LoadPage(VersePage(400 * 1024));
  QCoreApplication::processEvents();
  static_cast<void>(view.document()->size());  // laid out whole before the timing
  double step = 1e9;
  double whole = 1e9;
  int percent = zelvo::kZoomNormal;
  for (int run = 0; run < kRuns * 2; ++run) {
    percent = zelvo::ZoomStep(percent, run % 2 == 0 ? 1 : -1);
    QElapsedTimer clock;
    clock.start();
    view.SetZoom(percent);
    view.viewport()->repaint();
    step = std::min(step, Milliseconds(clock));
    static_cast<void>(view.document()->size());
    whole = std::min(whole, Milliseconds(clock));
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
