// Using a library through the main window: saving a text in the three formats, and
// browsing every track of the demo library. With ZELVO_SCREENSHOT set to a file name, the
// demo test also saves a picture of the window showing a track there.
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/pages/library_pages.h"
#include "core/app/constants.h"
#include "core/text/cp1251.h"
#include "main_form_harness.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/qt_cp1251.h"

using zelvo::test::MainFormHarness;

namespace {

// Answers the save dialog with a file of the given extension in a folder of the test.
class ScriptedSaveDialogs final : public zelvo::SaveDialogs {
 public:
  explicit ScriptedSaveDialogs(std::filesystem::path folder) : folder_(std::move(folder)) {}
  QString Extension;
  std::vector<QString> Proposed;
  std::vector<QString> Errors;

  bool ChooseSavePath(const zelvo::FileDialogRequest&, QString& fileName) override {
    Proposed.push_back(fileName);
    fileName = QString::fromStdString((folder_ / "saved").string()) + Extension;
    return true;
  }
  bool ConfirmReplace(const QString&) override { return true; }
  void ShowError(const QString& text) override { Errors.push_back(text); }

 private:
  std::filesystem::path folder_;
};

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

class LibraryUseTest : public QObject {
  Q_OBJECT

 private slots:
  void SavingWritesEachFormat_data();
  void SavingWritesEachFormat();
  void EveryTrackOfTheDemoLibraryShows();
  void DropDownListsShowWholeNames();
  void ManyArtistsFillTheBoxInOrderAndTheListFitsTheWidest();
};

void LibraryUseTest::SavingWritesEachFormat_data() {
  QTest::addColumn<QString>("extension");
  QTest::newRow("rtf") << ".rtf";
  QTest::newRow("html") << ".html";
  QTest::newRow("text") << ".txt";
}

void LibraryUseTest::SavingWritesEachFormat() {
  QFETCH(QString, extension);
  MainFormHarness harness;
  harness.WriteStandardLibrary();
  ScriptedSaveDialogs dialogs(harness.Folder());
  dialogs.Extension = extension;
  zelvo::TMainForm& form = harness.Open(/*trayAvailable=*/true, &dialogs);
  harness.ChooseArtist("Группа");
  harness.PickTrack(1);
  emit form.Track->itemDoubleClicked(form.Track->item(1));

  QVERIFY(dialogs.Errors.empty());
  QCOMPARE(dialogs.Proposed, std::vector<QString>{"Группа - Утро"});
  const std::string saved = FileBytes(harness.Folder() / ("saved" + extension.toStdString()));
  const std::string title = zelvo::Utf8ToCp1251("Утро");
  if (extension == ".rtf") {
    QVERIFY(saved.starts_with("{\\rtf1"));
  } else if (extension == ".html") {
    // The file holds exactly the page the text view was given.
    const auto page = zelvo::MakeTrackPage(harness.State(), zelvo::Utf8ToCp1251("Группа"),
                                           zelvo::Utf8ToCp1251("Первый"), zelvo::Utf8ToCp1251("01. Утро"));
    QVERIFY(page.has_value());
    QCOMPARE(saved, *page);
  } else {
    QVERIFY(saved.starts_with(title + "\r\n"));
    QVERIFY(saved.find("[pr]") == std::string::npos);
    QVERIFY(saved.find(zelvo::Utf8ToCp1251("Припев")) != std::string::npos);
  }
}

void LibraryUseTest::EveryTrackOfTheDemoLibraryShows() {
  MainFormHarness harness;
  std::filesystem::copy_file(ZELVO_DEMO_LIBRARY_FILE, harness.LibraryFile());
  zelvo::TMainForm& form = harness.OpenShown();
  QVERIFY(form.LibraryOpened());
  QVERIFY(form.Artist->count() > 1);
  int tracksShown = 0;
  for (const QString& artist : harness.ArtistItems()) {
    harness.ChooseArtist(artist);
    QVERIFY2(form.Album->count() > 0, qPrintable(artist));
    for (const QString& album : harness.AlbumItems()) {
      harness.ChooseAlbum(album);
      for (int row = 0; row < form.Track->count(); ++row) {
        if (form.Track->item(row)->text().startsWith("--")) continue;
        harness.PickTrack(row);
        QVERIFY2(!form.StatusTrack->text().endsWith("(Ошибка)"), qPrintable(form.StatusTrack->text()));
        QVERIFY(!form.ViewText->toPlainText().isEmpty());
        ++tracksShown;
      }
    }
  }
  QCOMPARE(QString::number(tracksShown), form.StatusCount->text());

  if (const QByteArray shot = qgetenv("ZELVO_SCREENSHOT"); !shot.isEmpty()) {
    harness.ChooseArtist(harness.ArtistItems().first());
    harness.PickTrack(form.Track->count() > 1 ? 1 : 0);
    QCoreApplication::processEvents();
    QVERIFY(form.grab().save(QString::fromLocal8Bit(shot)));
  }
}

void LibraryUseTest::DropDownListsShowWholeNames() {
  // The demo library has artist names wider than the artist box.
  MainFormHarness harness;
  std::filesystem::copy_file(ZELVO_DEMO_LIBRARY_FILE, harness.LibraryFile());
  zelvo::TMainForm& form = harness.OpenShown();
  for (QComboBox* box : {form.Artist, form.Album}) {
    box->showPopup();
    QVERIFY(box->view()->isVisible());
    QVERIFY2(box->view()->viewport()->width() >= box->view()->sizeHintForColumn(0), qPrintable(box->objectName()));
    box->hidePopup();
  }
  QVERIFY(form.Artist->view()->sizeHintForColumn(0) > form.Artist->width());
}

namespace {

// The width the artist box's list needs for its widest name: that row's width as the list
// lays it out, its frame and a vertical scroll bar.
int ListWidthForWidestName(QComboBox& box) {
  QAbstractItemView* list = box.view();
  return list->sizeHintForColumn(0) + 2 * list->frameWidth() +
         list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
}

// Opens the list as the user does and tells whether it is as wide as its widest name needs.
void VerifyListFitsTheWidestName(QComboBox& box) {
  box.showPopup();
  QVERIFY(box.view()->isVisible());
  QCOMPARE(box.view()->minimumWidth(), ListWidthForWidestName(box));
  QVERIFY(box.view()->viewport()->width() >= box.view()->sizeHintForColumn(0));
  box.hidePopup();
}

}  // namespace

void LibraryUseTest::ManyArtistsFillTheBoxInOrderAndTheListFitsTheWidest() {
  // Thousands of artists in Latin and Cyrillic, written out of order; the widest name is
  // neither the first nor the last nor the longest in letters.
  constexpr int kArtists = 3000;
  const std::string widest = "WWWW WWWW WWWW WWWW WWWW WWWW";
  std::vector<zelvo::test::FixtureEntry> entries = {{"version", "2.1\r\n"}, {"score", "3000\r\n3000\r\n3000\r\n"}};
  for (int i = kArtists - 1; i >= 0; --i) {
    std::string name = (i % 2 == 0 ? "Исполнитель " : "Artist ") + std::to_string(i);
    if (i == kArtists / 3) name = widest;
    if (i == kArtists / 2) name = "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii";
    entries.push_back({"Text/" + name + "/Album/info", name + "\r\nAlbum\r\n2000\r\nnot_image\r\n"});
    entries.push_back({"Text/" + name + "/Album/Song.zelvo", zelvo::test::TrackSource("Song", "-", "line")});
  }
  MainFormHarness harness;
  zelvo::test::WriteLibrary(harness.LibraryFile(), entries, zelvo::kDefaultTextKey);
  zelvo::TMainForm& form = harness.OpenShown();
  QVERIFY(form.LibraryOpened());

  QStringList catalogue;
  for (const zelvo::tlist& artist : harness.State().ArtistChain) catalogue << zelvo::FromCp1251(artist.Artist);
  QCOMPARE(catalogue.size(), kArtists);
  QCOMPARE(harness.ArtistItems(), catalogue);
  QCOMPARE(form.ArtistGroup->title(), QString("Исполнитель (3000):"));
  QCOMPARE(form.Artist->currentIndex(), 0);
  QCOMPARE(form.Artist->currentText(), catalogue.first());
  VerifyListFitsTheWidestName(*form.Artist);
  const int widestListWidth = form.Artist->view()->minimumWidth();
  QVERIFY(widestListWidth > form.Artist->width());

  // Filled anew without the widest name (as after hiding it), the list narrows to the next.
  auto& chain = harness.State().ArtistChain;
  chain.erase(std::find_if(chain.begin(), chain.end(),
                           [&](const zelvo::tlist& artist) { return artist.Artist == widest; }));
  form.FillArtistBox();
  QCOMPARE(form.Artist->count(), kArtists - 1);
  QCOMPARE(form.ArtistGroup->title(), QString("Исполнитель (2999):"));
  VerifyListFitsTheWidestName(*form.Artist);
  QVERIFY(form.Artist->view()->minimumWidth() < widestListWidth);
}

QTEST_MAIN(LibraryUseTest)
#include "library_use_test.moc"
