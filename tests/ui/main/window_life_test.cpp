// The window's life: hiding to the tray and coming back, closing with the settings saved,
// what the next window remembers, and a library that cannot be opened.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <cerrno>
#include <fstream>
#include <optional>

#include "core/app/constants.h"
#include "core/text/cp1251.h"
#include "main_form_harness.h"
#include "support/file_size_limit.h"
#include "ui/app/cover_label.h"
#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"

using zelvo::test::MainFormHarness;

// Each test gets a fresh harness with the standard library; flags stored with StoreFlag before
// opening are read when the form is made.
class WindowLifeTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void MinimisingGoesToTheTrayAndRestores();
  void MinimisingWithoutATrayStaysAWindow();
  void CloseBoxHidesToTrayButExitCloses_data();
  void CloseBoxHidesToTrayButExitCloses();
  void SecondWindowRemembersArtistAndPlacement();
  void RememberedPlacementOffEveryScreenIsIgnored();
  void ClosingRemovesTheEmptyTemporaryFolder();
  void LibraryThatCannotOpenEndsWithoutSaving_data();
  void LibraryThatCannotOpenEndsWithoutSaving();
  void CoverThatCannotPassThroughTheTemporaryFolderIsLeftOut_data();
  void CoverThatCannotPassThroughTheTemporaryFolderIsLeftOut();
  void SettingsThatCannotBeSavedAreReportedOnce();
  void SettingsFileThatIsNoFileIsReportedAtTheStart();

 private:
  std::unique_ptr<MainFormHarness> harness_;
};

void WindowLifeTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
}

void WindowLifeTest::cleanup() { harness_.reset(); }

void WindowLifeTest::MinimisingGoesToTheTrayAndRestores() {
  harness_->StoreFlag("MinToTray", true);
  harness_->StoreFlag("IconTray", false);
  zelvo::TMainForm& form = harness_->OpenShown();
  // With MinToTray on and IconTray off, no tray icon shows while the window is visible.
  QVERIFY(!form.TrayIcon->isVisible());

  // Minimising puts the window into the tray: hidden, with the icon shown, and the restore command
  // is enabled only while it is there.
  form.setWindowState(Qt::WindowMinimized);
  QVERIFY(form.InTray());
  QVERIFY(!form.isVisible());
  QVERIFY(form.TrayIcon->isVisible());
  form.Tray_MenuPopup();
  QVERIFY(form.Restore_TrayMenu->isEnabled());

  form.Restore_TrayMenu->trigger();
  QVERIFY(!form.InTray());
  QVERIFY(form.isVisible());
  QVERIFY(!form.isMinimized());
  QVERIFY(!form.TrayIcon->isVisible());  // follows IconTray again
  form.Tray_MenuPopup();
  QVERIFY(!form.Restore_TrayMenu->isEnabled());
}

void WindowLifeTest::MinimisingWithoutATrayStaysAWindow() {
  harness_->StoreFlag("MinToTray", true);
  // With no tray available, MinToTray has no effect and minimising leaves an ordinary window.
  zelvo::TMainForm& form = harness_->OpenShown(/*trayAvailable=*/false);
  form.setWindowState(Qt::WindowMinimized);
  QVERIFY(!form.InTray());
  QVERIFY(form.isVisible());
  QVERIFY(!form.TrayIcon->isVisible());
}

void WindowLifeTest::CloseBoxHidesToTrayButExitCloses_data() {
  QTest::addColumn<bool>("trayAvailable");
  QTest::newRow("with a tray") << true;
  QTest::newRow("without a tray") << false;
}

// With CloseToTray on, the close box hides into the tray when one is available; without one it
// ends the program at once, so Terminated fires once and the test stops there.
void WindowLifeTest::CloseBoxHidesToTrayButExitCloses() {
  QFETCH(bool, trayAvailable);
  harness_->StoreFlag("CloseToTray", true);
  zelvo::TMainForm& form = harness_->OpenShown(trayAvailable);
  QSignalSpy terminated(&form, &zelvo::TMainForm::Terminated);

  form.close();  // the window's close box
  QCOMPARE(form.InTray(), trayAvailable);
  QCOMPARE(terminated.count(), trayAvailable ? 0 : 1);
  if (!trayAvailable) return;
  QVERIFY(!form.isVisible());
  QVERIFY(form.TrayIcon->isVisible());

  // Exit from the tray menu ends the program and saves the chosen artist.
  form.Exit_TrayMenu->trigger();
  QCOMPARE(terminated.count(), 1);
  // The setting is held in cp1251, so the box's text is converted from its UTF-8 form before
  // comparing.
  QCOMPARE(zelvo::ReadChosenArtist(harness_->Settings()), zelvo::Utf8ToCp1251(form.Artist->currentText().toStdString()));
}

void WindowLifeTest::SecondWindowRemembersArtistAndPlacement() {
  harness_->StoreFlag("SaveArtist", true);
  harness_->StoreFlag("SavePositionForm", true);
  const QRect placed(QPoint(60, 40), QSize(620, 560));
  {
    // The first window chooses "Solo", is placed, exits so settings are saved, and is destroyed
    // inside the block so its reference is never used after.
    zelvo::TMainForm& form = harness_->OpenShown();
    harness_->ChooseArtist("Solo");
    form.setGeometry(placed);
    form.Exit_Menu->trigger();
    harness_->Destroy();
  }
  // The remembered name matches an item in another letter case.
  zelvo::WriteSettingStr(harness_->Settings(), "", "Chosen", zelvo::Utf8ToCp1251("SOLO"));
  zelvo::TMainForm& form = harness_->Open();
  // The remembered geometry is applied when the form is made, before it is shown.
  QCOMPARE(form.geometry(), placed);
  QVERIFY(form.Artist->currentText() != "Solo");  // the first artist until the activation
  form.show();
  // The remembered artist is applied at the first activation, found here by "SOLO" in another
  // case.
  form.FirstActivation();
  QCOMPARE(form.Artist->currentText(), QString("Solo"));
  QCOMPARE(harness_->AlbumItems(), QStringList{"Single"});
  QVERIFY(!form.SaveFileBt->isEnabled());
  // The welcome page replaces the artist page; a later activation changes nothing.
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kLibraryPage));
  // A second FirstActivation after choosing "Группа" keeps that choice instead of going back to
  // "Solo".
  harness_->ChooseArtist("Группа");
  form.FirstActivation();
  QCOMPARE(form.Artist->currentText(), QString("Группа"));
}

void WindowLifeTest::RememberedPlacementOffEveryScreenIsIgnored() {
  harness_->StoreFlag("SavePositionForm", true);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // 5000 pixels past the right edge of the primary screen; a placement this far out is not
  // applied, so the window ends up left of it.
  const int farLeft = screen.right() + 5000;
  zelvo::WriteSettingInt(harness_->Settings(), "Position", "Left", farLeft);
  zelvo::WriteSettingInt(harness_->Settings(), "Position", "Top", 50);
  zelvo::WriteSettingInt(harness_->Settings(), "Position", "Width", farLeft + 600);
  zelvo::WriteSettingInt(harness_->Settings(), "Position", "Height", 650);
  zelvo::TMainForm& form = harness_->Open();
  QVERIFY(form.geometry().left() < farLeft);
}

void WindowLifeTest::ClosingRemovesTheEmptyTemporaryFolder() {
  zelvo::TMainForm& form = harness_->OpenShown();
  const std::filesystem::path temp = harness_->State().ProgramInfo.TempPath;
  // The temporary folder is made empty after opening; exiting must remove it.
  std::filesystem::create_directories(temp);
  form.Exit_Menu->trigger();
  QVERIFY(!std::filesystem::exists(temp));
}

namespace {
// Five ways opening the library fails; each must end with one error message and no settings file
// written.
enum class BrokenLibrary { Missing, NotAnArchive, WrongVersion, ForeignJournal, InUse };
}
Q_DECLARE_METATYPE(BrokenLibrary)

void WindowLifeTest::LibraryThatCannotOpenEndsWithoutSaving_data() {
  QTest::addColumn<BrokenLibrary>("library");
  QTest::addColumn<QString>("messageStart");
  QTest::newRow("missing") << BrokenLibrary::Missing << "Отсутствует файл 'zelvo.dat'!\r\n";
  QTest::newRow("not an archive") << BrokenLibrary::NotAnArchive << "Файл 'zelvo.dat' поврежден";
  QTest::newRow("wrong version") << BrokenLibrary::WrongVersion << "Версия файла 'zelvo.dat' не совпадает";
  QTest::newRow("journal of another file")
      << BrokenLibrary::ForeignJournal
      << "Не удается открыть файл 'zelvo.dat': рядом с ним лежит журнал прерванного изменения \"zelvo.dat.journal\"";
  QTest::newRow("in use") << BrokenLibrary::InUse
                          << "Не удается открыть файл 'zelvo.dat': файл занят другой программой.\r\n";
}

void WindowLifeTest::LibraryThatCannotOpenEndsWithoutSaving() {
  QFETCH(BrokenLibrary, library);
  QFETCH(QString, messageStart);
  // The journal and lock cases need the library file in place; every other case deletes it, and
  // Missing leaves it deleted.
  const bool keepLibrary = library == BrokenLibrary::ForeignJournal || library == BrokenLibrary::InUse;
  if (!keepLibrary) std::filesystem::remove(harness_->LibraryFile());
  if (library == BrokenLibrary::ForeignJournal) {
    // A 200-byte journal beside a library it does not belong to.
    std::ofstream(harness_->LibraryFile().string() + ".journal", std::ios::binary) << std::string(200, 'j');
  }
  // Another process changing the library holds it exclusively.
  const int writer = library == BrokenLibrary::InUse ? ::open(harness_->LibraryFile().c_str(), O_RDONLY) : -1;
  // LOCK_NB keeps the test from blocking, and the lock must succeed for this row to test anything.
  if (writer >= 0) QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
  if (library == BrokenLibrary::NotAnArchive) {
    std::ofstream(harness_->LibraryFile(), std::ios::binary) << "garbage, not an archive";
  } else if (library == BrokenLibrary::WrongVersion) {
    // Version "2.10" differs from the "2.1" the standard library uses.
    zelvo::test::WriteLibrary(harness_->LibraryFile(), {{"version", "2.10\r\n"}}, zelvo::kDefaultTextKey);
  }
  zelvo::TMainForm& form = harness_->Open();
  // The lock is released only after Open has returned, so it was held through the whole attempt.
  if (writer >= 0) ::close(writer);
  QVERIFY(!form.LibraryOpened());
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  const zelvo::test::RecordedMessage& message = harness_->Messages().Messages[0];
  QCOMPARE(message.Title, QString("Ошибка!"));
  QCOMPARE(message.Kind, zelvo::MessageKind::Error);
  QVERIFY2(message.Text.startsWith(messageStart), qPrintable(message.Text));
  QVERIFY(message.Text.endsWith("Программа не может быть запущена."));
  // The form is destroyed before the check because settings could be written when it ends; none
  // may appear under config.
  harness_->Destroy();
  QVERIFY(!std::filesystem::exists(harness_->Folder() / "config" / std::string(zelvo::kSettingsFileName)));
}

namespace {
// Three ways the cover file cannot be written into the temporary folder.
enum class CoverTrouble { FolderInItsPlace, FullDisk, TemporaryFolderIsAFile };
}
Q_DECLARE_METATYPE(CoverTrouble)

void WindowLifeTest::CoverThatCannotPassThroughTheTemporaryFolderIsLeftOut_data() {
  QTest::addColumn<CoverTrouble>("trouble");
  QTest::addColumn<QString>("cause");
  QTest::addColumn<int>("systemError");  // carried to the message for its reason; 0: said in words
  // A directory holding the cover's name makes writing fail with EISDIR; a file size limit of 0
  // makes it fail with EFBIG.
  QTest::newRow("a folder named like the cover") << CoverTrouble::FolderInItsPlace << "zelvo_2.1.jpg" << EISDIR;
  QTest::newRow("full disk") << CoverTrouble::FullDisk << "zelvo_2.1.jpg" << EFBIG;
  QTest::newRow("temporary folder is a file") << CoverTrouble::TemporaryFolderIsAFile
                                              << "Не удаётся использовать папку" << 0;
}

// The first album's cover is shown while the window is made: a cover that cannot be written
// once ended the program there. Now the no-cover picture stands in, and the user is told
// once a run, not at every album.
void WindowLifeTest::CoverThatCannotPassThroughTheTemporaryFolderIsLeftOut() {
  QFETCH(CoverTrouble, trouble);
  QFETCH(QString, cause);
  QFETCH(int, systemError);
  const std::filesystem::path temp = harness_->Folder() / "temp";
  if (trouble == CoverTrouble::FolderInItsPlace) {
    // The directory is not empty, so it cannot be removed to make room for the cover file.
    std::filesystem::create_directories(temp / "zelvo_2.1.jpg" / "inside");
  } else if (trouble == CoverTrouble::TemporaryFolderIsAFile) {
    std::ofstream(temp, std::ios::binary) << "a file in the way";
  }
  std::optional<zelvo::test::FileSizeLimit> fullDisk;
  // The size limit is held in an optional so it can be lifted partway through by reset.
  if (trouble == CoverTrouble::FullDisk) fullDisk.emplace(0);

  zelvo::TMainForm& form = harness_->OpenShown();
  QVERIFY(form.LibraryOpened());
  QCOMPARE(form.Album->currentText(), QString("Первый"));
  // The no-cover resource stands in, compared pixel by pixel.
  QCOMPARE(form.ImageAlbum->pixmap().toImage(), zelvo::ui::ResourcePixmap(zelvo::ui::res::kNotImage).toImage());
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  const zelvo::test::RecordedMessage& message = harness_->Messages().Messages[0];
  QCOMPARE(message.Title, QString("Ошибка!"));
  QVERIFY2(message.Text.startsWith("Обложка альбома не показана."), qPrintable(message.Text));
  QVERIFY2(message.Text.contains(cause), qPrintable(message.Text));
  if (systemError != 0) {
    // ReasonText gives the system's wording for the error number, which the message must end with.
    const QString reason = QString::fromStdString(harness_->Messages().ReasonText(systemError));
    QVERIFY2(message.Text.endsWith(": " + reason + "."), qPrintable(message.Text));
  }

  harness_->ChooseAlbum("Live");
  // Choosing another album meets the same failure without a second message.
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  fullDisk.reset();
  if (trouble == CoverTrouble::FolderInItsPlace) return;  // the folder stays the user's
  // Removes what stood at the temporary path, so the cover can be written again on the next album
  // choice.
  std::filesystem::remove(temp);
  harness_->ChooseAlbum("Первый");
  // 60x50 is the large cover of "Первый", as in the selection flow test.
  QCOMPARE(form.ImageAlbum->pixmap().size(), QSize(60, 50));  // shown again once it can pass
}

// Settings that cannot be saved are reported once, saying what was not saved; the stored
// file keeps what it held.
void WindowLifeTest::SettingsThatCannotBeSavedAreReportedOnce() {
  // Storing a flag writes the settings file, giving content to compare after the failed save.
  harness_->StoreFlag("Up", false);
  const std::filesystem::path stored = harness_->Folder() / "config" / std::string(zelvo::kSettingsFileName);
  std::ifstream in(stored, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zelvo::TMainForm& form = harness_->OpenShown();
  // A hidden artist gives the hidden list something to save.
  harness_->State().HiddenArtists.Add("Solo");
  {
    // The size limit of 0 holds only while Exit saves and is lifted at the end of the block.
    const zelvo::test::FileSizeLimit fullDisk(0);
    form.Exit_Menu->trigger();
  }
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  const QString text = harness_->Messages().Messages[0].Text;
  QVERIFY2(text.startsWith("Не удалось сохранить настройки в файл «"), qPrintable(text));
  QVERIFY2(text.contains("Не удалось сохранить список скрытых исполнителей"), qPrintable(text));
  // The message must not say that anything was saved.
  QVERIFY2(!text.contains("сохранены"), qPrintable(text));
  std::ifstream after(stored, std::ios::binary);
  QCOMPARE(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
}

void WindowLifeTest::SettingsFileThatIsNoFileIsReportedAtTheStart() {
  const std::filesystem::path config = harness_->Folder() / "config";
  std::filesystem::create_directories(config);
  // The hidden list's file is a link to /dev/zero, a device and not a regular file; opening must
  // report it once.
  std::filesystem::create_symlink("/dev/zero", config / std::string(zelvo::kHiddenListFileName));
  harness_->Open();
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  const QString text = harness_->Messages().Messages[0].Text;
  QVERIFY2(text.startsWith("Список скрытых исполнителей «"), qPrintable(text));
  QVERIFY2(text.contains("не обычный файл"), qPrintable(text));
}

QTEST_MAIN(WindowLifeTest)
#include "window_life_test.moc"
