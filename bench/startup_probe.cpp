#include "bench/startup_probe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include <unistd.h>

#include "bench/bench_timing.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "ui/app/main_form.h"
#include "ui/app/program.h"

namespace zelvo::bench {
namespace {

// Changes of each kind timed after the first one.
constexpr int kLaterChanges = 20;
// Each change comes after a pause, as a person's do: back to back they would find the caches
// warm that the first one, after the idle second, finds cold.
constexpr int kPauseBeforeChangeMs = 100;
// The idle time after which the memory is taken as settled.
constexpr int kSettleMs = 1000;

double MsOf(const std::function<void()>& work) { return SecondsOf(work) * 1000; }

// "VmRSS" and "VmHWM" of this process, in kB.
std::string MemoryFigures() {
  std::ifstream status("/proc/self/status");
  std::string line;
  std::string rss = "0";
  std::string hwm = "0";
  while (std::getline(status, line)) {
    const auto value = [&line] { return std::to_string(std::stol(line.substr(line.find(':') + 1))); };
    if (line.starts_with("VmRSS:")) rss = value();
    if (line.starts_with("VmHWM:")) hwm = value();
  }
  return rss + " " + hwm;
}

class Reporter {
 public:
  explicit Reporter(int fd) : fd_(fd) {}
  void Line(std::string_view tag, const std::string& text) const {
    std::string line = std::string(tag) + " " + text + "\n";
    for (size_t done = 0; done < line.size();) {
      const ssize_t written = ::write(fd_, line.data() + done, line.size() - done);
      if (written <= 0) return;  // the parent is gone; nothing left to tell
      done += static_cast<size_t>(written);
    }
  }
  void Step(std::string_view name) const { Line(kStepReport, std::to_string(SteadyNanoseconds()) + " " + std::string(name)); }
  void Time(std::string_view what, double ms) const { Line(kTimeReport, std::string(what) + " " + std::to_string(ms)); }

 private:
  int fd_;
};

// Sees a widget painted: the event filter of one widget, or of the application for every
// widget of one window.
class PaintWatch : public QObject {
 public:
  PaintWatch(QObject* parent, std::function<bool(QObject*)> watched, std::function<void()> painted)
      : QObject(parent), watched_(std::move(watched)), painted_(std::move(painted)) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && painted_ && watched_(object)) std::exchange(painted_, nullptr)();
    return false;
  }

 private:
  std::function<bool(QObject*)> watched_;
  std::function<void()> painted_;
};

// Opens the box's drop-down list and waits until its rows are painted.
double OpenDropDown(QComboBox& box) {
  bool painted = false;
  QWidget* rows = box.view()->viewport();
  PaintWatch watch(nullptr, [rows](QObject* object) { return object == rows; }, [&painted] { painted = true; });
  rows->installEventFilter(&watch);
  QElapsedTimer clock;
  clock.start();
  box.showPopup();
  while (!painted && clock.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  rows->removeEventFilter(&watch);
  box.hidePopup();
  QCoreApplication::processEvents();
  return ms;
}

// Picks the item the way the user's choice in the list does, and waits until the window has
// dealt with it (its handlers and the repaint they asked for).
double Choose(QComboBox& box, int index) {
  QThread::msleep(kPauseBeforeChangeMs);
  return MsOf([&] {
    box.setCurrentIndex(index);
    emit box.activated(index);
    QCoreApplication::processEvents();
  });
}

class StartProbe {
 public:
  explicit StartProbe(const ProbeOptions& options) : options_(options), report_(options.ReportFd) {}

  void Step(std::string_view step) {
    report_.Step(step);
    if (step == startup_step::kWindowMade) WatchPainting();
    if (step == startup_step::kFirstPage) pageShown_ = true;
  }

 private:
  void WatchPainting() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TMainForm*>(window)) form_ = form;
    if (form_ == nullptr) return;
    auto* watch = new PaintWatch(
        qApp,
        [this](QObject* object) {
          const auto* widget = qobject_cast<QWidget*>(object);
          return pageShown_ && widget != nullptr && widget->window() == form_;
        },
        [this] {
          report_.Step(kPaintedStep);
          QTimer::singleShot(0, qApp, [this] { Ready(); });
        });
    qApp->installEventFilter(watch);
  }

  void Ready() {
    report_.Step(kReadyStep);
    report_.Line(kMemoryReport, "ready " + MemoryFigures());
    QTimer::singleShot(kSettleMs, qApp, [this] {
      report_.Line(kMemoryReport, "settled " + MemoryFigures());
      if (options_.First != FirstChange::None) TimeActions();
      QCoreApplication::exit(0);
    });
  }

  void TimeActions() {
    if (options_.First == FirstChange::Artist) {
      TimeArtistChanges();
      TimeAlbumChanges(false);
    } else {
      TimeAlbumChanges(true);
      TimeArtistChanges();
    }
    report_.Time(kDropDownFirst, OpenDropDown(*form_->Artist));
    report_.Time(kDropDownAgain, OpenDropDown(*form_->Artist));
    report_.Time(kArtistRefill, MsOf([this] {
                   form_->FillArtistBox();
                   QCoreApplication::processEvents();
                 }));
    TimeOpeningAlone();
  }

  void TimeArtistChanges() {
    QComboBox& box = *form_->Artist;
    if (box.count() < 2) return;
    std::mt19937 random(42);
    for (int i = 0; i <= kLaterChanges; ++i) {
      int index = static_cast<int>(random() % static_cast<unsigned>(box.count()));
      if (index == box.currentIndex()) index = (index + 1) % box.count();
      const bool first = i == 0 && options_.First == FirstChange::Artist;
      report_.Time(first ? kFirstArtistChange : kLaterArtistChange, Choose(box, index));
    }
  }

  void TimeAlbumChanges(bool firstOfAll) {
    QComboBox& box = *form_->Album;
    if (box.count() < 2) return;
    for (int i = 0; i <= kLaterChanges; ++i) {
      const bool first = i == 0 && firstOfAll;
      report_.Time(first ? kFirstAlbumChange : kLaterAlbumChange, Choose(box, (box.currentIndex() + 1) % box.count()));
    }
  }

  // The two parts of opening the library, timed apart (the window's step holds both).
  void TimeOpeningAlone() {
    TPAKFile archive;
    report_.Time(kOpenAlone, MsOf([&] { archive.OpenArchive(options_.LibraryFolder + "zelvo.dat", OpenMode::ReadOnly); }));
    const SortedTextList noneHidden;
    report_.Time(kCatalogueAlone, MsOf([&] { BuildArtistCatalogue(archive, noneHidden); }));
  }

  ProbeOptions options_;
  Reporter report_;
  TMainForm* form_ = nullptr;
  bool pageShown_ = false;
};

}  // namespace

int RunStartupProbe(const ProbeOptions& options) {
  StartProbe probe(options);
  probe.Step(kMainEnteredStep);
  std::string program = "zelvo";
  std::string noLogo = "-nologo";
  std::vector<char*> argv = {program.data(), noLogo.data(), nullptr};
  ProgramRun run;
  run.ProgramFolder = options.LibraryFolder;
  run.Observer = [&probe](std::string_view step) { probe.Step(step); };
  const int code = RunProgram(static_cast<int>(argv.size()) - 1, argv.data(), run);
  ::close(options.ReportFd);
  return code;
}

}  // namespace zelvo::bench
