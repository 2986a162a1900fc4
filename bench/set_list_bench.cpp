// Times the opening of a long set list (offscreen): its file read and parsed by the store,
// its texts found in a library, and the window "Подборки" made, filled and painted with it,
// beside the plain read of the file:
//   zelvo_set_list_bench [--texts N]
#include <QApplication>
#include <QTableView>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/archive_writer.h"
#include "bench/bench_timing.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/pak_file.h"
#include "core/setlist/set_list_store.h"
#include "core/setlist/set_list_walk.h"
#include "core/text/cp1251.h"
#include "ui/setlist/set_lists_form.h"

namespace zelvo::bench {
namespace {

int Run(int argc, char** argv) {
  int texts = 10'000;
  // The loop stops one short of argc, so a trailing "--texts" with no value is ignored; atoi turns
  // a non-numeric value into 0, which leaves the list and the library empty.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--texts") == 0) texts = std::atoi(argv[i + 1]);
  QApplication application(argc, argv);
  // The folder name carries the process id, so two runs at once write to different folders.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zelvo-set-list-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "lists");

  // A library of the list's texts, every tenth left out, and a list of them all.
  std::vector<ArchiveEntry> entries;
  // The form is later opened by this same name, so the list name stays in the same cp1251 encoding
  // as the texts.
  setlist::SetList list{Utf8ToCp1251("Длинная подборка"), {}};
  for (int text = 0; text < texts; ++text) {
    // With the default 10,000 texts there are 500 artists and 37 albums, and the number in front
    // of each track title keeps every text distinct.
    const std::string artist = Utf8ToCp1251("Исполнитель ") + std::to_string(text % 500);
    const std::string album = Utf8ToCp1251("Альбом ") + std::to_string(text % 37);
    const std::string track = std::to_string(text) + Utf8ToCp1251(". Песня о главном");
    list.Texts.push_back({artist, album, track});
    // Text 19, for instance, has 19 % 10 == 9 and so is left out of the library, which then holds
    // 9,000 of the 10,000 texts.
    if (text % 10 != 9) entries.push_back({"Text/" + artist + "/" + album + "/" + track + ".zelvo", "x"});
  }
  WriteFileAtomically(folder / "zelvo.dat", ArchiveBytes(entries));
  WriteFileAtomically(folder / "lists" / "long.txt", setlist::FormatSetListFile(list));
  TPAKFile library;
  if (!library.OpenArchive(folder / "zelvo.dat", OpenMode::ReadOnly)) throw std::runtime_error("library not opened");

  const int runs = 5;
  // The plain read is the floor that the store's load is compared with.
  const double plainRead = BestSecondsOf(runs, [&] { (void)ReadWholeFile(folder / "lists" / "long.txt"); });
  setlist::SetListStore store(folder / "lists", Utf8ToCp1251("Избранное"));
  const double load = BestSecondsOf(runs, [&] { store.Load(); });
  std::vector<bool> present;
  // present holds one flag per text, and the number of true flags is what the first printed line
  // reports.
  const double resolve = BestSecondsOf(runs, [&] { present = setlist::TextsInLibrary(library, store.Lists()[1].List); });
  ui::SetListsHost host;
  host.Library = &library;
  // Each run builds and destroys a new form, so the time covers its construction, its first show
  // with the pending events, and a synchronous repaint of the texts view.
  const double window = BestSecondsOf(runs, [&] {
    ui::TSetListsForm form(store, host, list.Name);
    form.show();
    QApplication::processEvents();
    form.Texts->viewport()->repaint();
  });
  // This is the same as the window run, with the store's load added in front.
  const double whole = BestSecondsOf(runs, [&] {
    store.Load();
    ui::TSetListsForm form(store, host, list.Name);
    form.show();
    QApplication::processEvents();
    form.Texts->viewport()->repaint();
  });
  // The files are removed before printing, because the figures are already taken.
  std::filesystem::remove_all(folder);

  std::printf("set list: %d texts, %d in the library (offscreen; best of %d runs)\n", texts,
              static_cast<int>(std::count(present.begin(), present.end(), true)), runs);
  std::printf("plain read of the file                %8.2f ms\n", plainRead * 1000);
  std::printf("store: file read and parsed           %8.2f ms\n", load * 1000);
  std::printf("texts found in the library            %8.2f ms\n", resolve * 1000);
  std::printf("window made, filled and painted       %8.2f ms   (its texts found again)\n", window * 1000);
  std::printf("whole opening                         %8.2f ms   target <= 100 ms\n", whole * 1000);
  return 0;
}

}  // namespace
}  // namespace zelvo::bench

int main(int argc, char** argv) { return zelvo::bench::RunReporting("zelvo_set_list_bench", zelvo::bench::Run, argc, argv); }
