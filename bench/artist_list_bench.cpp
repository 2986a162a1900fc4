// Times the artist list on a catalogue of many artists (offscreen): opening it (the table
// filled and painted) and each keystroke in its filter (the table refilled and painted),
// beside the filter over the catalogue alone, which every keystroke must do anyway:
//   zelvo_artist_list_bench [--artists N]
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/synthetic_library.h"
#include "core/library/catalogue/artist_filter.h"
#include "core/library/catalogue/collation.h"
#include "core/text/cp1251.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"
#include "ui/windows/list_artists_form.h"
#include "ui/windows/main_window_link.h"

namespace zelvo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main window is not part of what is timed: selecting and hiding are not run here.
class NoMainWindow final : public MainWindowLink {
 public:
  QComboBox& ArtistBox() override { return artist_; }
  QComboBox& AlbumBox() override { return album_; }
  void ClearTextPane() override {}
  void ShowNoCover() override {}
  void FillArtistBox() override {}
  void FillAlbumBox() override {}
  void FillTrackList() override {}
  void ClearShownTrack() override {}
  void ShowTrack() override {}
  bool ShowArtistPage() override { return false; }
  void ShowLibraryPage() override {}
  void ApplyTraySetting() override {}
  void ApplyTextViewDefaults() override {}
  void SaveSettings() override {}

 private:
  QComboBox artist_;
  QComboBox album_;
};

class NoDialogs final : public MessageDialog {
 public:
  void ShowMessageDialog(std::string_view, std::string_view, MessageKind) override {}
};

std::vector<tlist> SyntheticCatalogue(int artists) {
  std::vector<std::string> names;
  for (int i = 0; i < artists; ++i) names.push_back(SyntheticArtistName(i));
  SortTexts(names);
  std::vector<tlist> chain;
  for (std::string& name : names) {
    tlist record;
    record.Artist = std::move(name);
    record.Count = "100";
    chain.push_back(std::move(record));
  }
  return chain;
}

void TypeCharacter(QWidget* edit, const QString& character) {
  const int key = character == "\b" ? Qt::Key_Backspace : Qt::Key_unknown;
  const QString text = character == "\b" ? QString() : character;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &press);
}

// The table drawn as the user sees it, with nothing left to an idle moment.
void PaintNow(TListArtistsForm& form) {
  form.List->viewport()->repaint();
  QApplication::processEvents();
}

int Run(int argc, char** argv) {
  int artists = 10'000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--artists") == 0) artists = std::stoi(argv[i + 1]);
  }
  AppState state;
  SettingsStore settings(SettingsLocation{"/nonexistent", "/nonexistent"});
  NoDialogs dialogs;
  NoMainWindow mainWindow;
  ArtistListPlacement placement;
  ListArtistsSetup setup{&state, &settings, &dialogs, &mainWindow, &placement};
  std::unique_ptr<TListArtistsForm> form;
  const auto open = [&] {
    return MsOf([&] {
      form = std::make_unique<TListArtistsForm>(setup, nullptr);
      form->show();
      PaintNow(*form);
    });
  };
  open();  // loads the fonts and styles once
  // Each figure is the best of several runs: the one least disturbed by other work.
  const auto bestOpen = [&] { return std::min({open(), open(), open(), open(), open()}); };
  const double emptyOpenMs = bestOpen();
  state.ArtistChain = SyntheticCatalogue(artists);
  state.ArtistsTotal = artists;
  const double openMs = bestOpen();
  std::printf("artist list: %d artists (offscreen; opening best of 5 runs, each keystroke best of 3)\n", artists);
  std::printf("%-40s %8.1f ms   with no artists %8.1f ms   ratio %6.1fx\n", "open: table filled and painted", openMs,
              emptyOpenMs, openMs / emptyOpenMs);

  // Typed into the filter one key at a time: Latin, then Cyrillic, each back to empty.
  const QStringList keys = {"A", "r", "t", "i", "s", "t", " ", "0", "1", "\b", "\b", "\b", "\b", "\b", "\b", "\b",
                            "\b", "\b", "И", "с", "п", "\b", "\b", "\b"};
  std::vector<double> keystrokes(static_cast<std::size_t>(keys.size()), 1e9);
  std::vector<double> filterOnly(keystrokes.size(), 1e9);
  double coldSlowest = 0;
  for (int run = 0; run < 3; ++run) {
    for (std::size_t k = 0; k < keystrokes.size(); ++k) {
      const double ms = MsOf([&] {
        TypeCharacter(form->FindEdit, keys[static_cast<qsizetype>(k)]);
        PaintNow(*form);
      });
      if (run == 0) coldSlowest = std::max(coldSlowest, ms);
      keystrokes[k] = std::min(keystrokes[k], ms);
      const std::string filter = Utf8ToCp1251(form->FindEdit->text().toStdString());
      filterOnly[k] = std::min(filterOnly[k], MsOf([&] { (void)FilterArtists(state.ArtistChain, filter); }));
    }
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  std::printf("%-40s %8.2f ms   filter alone %8.3f ms   ratio %6.1fx\n", "keystroke, median of 24", median(keystrokes),
              median(filterOnly), median(keystrokes) / median(filterOnly));
  std::printf("%-40s %8.2f ms   target < 30 ms\n", "keystroke, slowest",
              *std::max_element(keystrokes.begin(), keystrokes.end()));
  std::printf("%-40s %8.2f ms   target < 30 ms\n", "keystroke, slowest of the first run", coldSlowest);
  std::fflush(stdout);
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return zelvo::bench::Run(argc, argv);
}
