// Using a library through the main window: saving a text in the three formats, and
// browsing every track of the demo library. With ZELVO_SCREENSHOT set to a file name, the
// demo test also saves a picture of the window showing a track there.
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/pages/library_pages.h"
#include "core/text/cp1251.h"
#include "main_form_harness.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/pages/view/text_view.h"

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
  form.Track->setCurrentRow(1);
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
        form.Track->setCurrentRow(row);
        QVERIFY2(!form.StatusTrack->text().endsWith("(Ошибка)"), qPrintable(form.StatusTrack->text()));
        QVERIFY(!form.ViewText->toPlainText().isEmpty());
        ++tracksShown;
      }
    }
  }
  QCOMPARE(QString::number(tracksShown), form.StatusCount->text());

  if (const QByteArray shot = qgetenv("ZELVO_SCREENSHOT"); !shot.isEmpty()) {
    harness.ChooseArtist(harness.ArtistItems().first());
    form.Track->setCurrentRow(form.Track->count() > 1 ? 1 : 0);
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

QTEST_MAIN(LibraryUseTest)
#include "library_use_test.moc"
