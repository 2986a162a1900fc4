// The update window on a main window and a library of their own: its controls and sizes,
// the check of a named file with its log and dialogs, and an application from the button
// to the reloaded main window, completed and cancelled.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "core/app/app_state.h"
#include "core/text/cp1251.h"
#include "main_form_harness.h"
#include "platform/system/command_line.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "ui/app/elided_label.h"
#include "ui/app/text_list_box.h"
#include "ui/update/update_form.h"
#include "ui/update/update_messages.h"

#include <sys/stat.h>

#include <algorithm>

using zelvo::MessageKind;
using zelvo::TUpdateForm;
using zelvo::test::MainFormHarness;

namespace {

// An update file with the required entries, then `extra` (names in UTF-8).
void WriteUpdate(const std::filesystem::path& file, const std::string& deletions,
                 const std::vector<std::pair<std::string, std::string>>& extra) {
  // The fixed entries come first in this order, then the extra ones. Names and the deletion list
  // are converted to CP1251, matching the library lookups below, which also use Utf8ToCp1251.
  std::vector<zelvo::test::ArchiveEntry> entries = {{"update", ""},
                                                     {"version", "2.1\r\n"},
                                                     {"date", "2024-05-01\r\n"},
                                                     {"score", "2\r\n2\r\n2\r\n"},
                                                     {"delete", zelvo::Utf8ToCp1251(deletions)}};
  // Only the names are converted; the entry data goes in as given.
  for (const auto& [name, data] : extra) entries.push_back({zelvo::Utf8ToCp1251(name), data});
  zelvo::test::WriteArchive(file, entries);
}

// An update of many short steps (20,000 tracks) before the one that adds the track
// Text/Solo/Single/Two.zelvo, which the library lacks: checking and applying it take a while.
void WriteLongUpdate(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::string>> tracks;
  // 20,000 one-byte tracks come first so the run lasts long enough for the tests to act while it
  // is under way; the last entry is the one the finished update adds.
  for (int i = 0; i < 20000; ++i) tracks.emplace_back("Text/Many/Album/" + std::to_string(i) + ".zelvo", "t");
  tracks.emplace_back("Text/Solo/Single/Two.zelvo", "two");
  WriteUpdate(file, "", tracks);
}

}  // namespace

class UpdateFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void WindowStartsIdleAndSmall();
  void StatisticsLinkShowsAndHidesTheLog();
  void EnterWithoutAFileNameIsAnError();
  void CommandLineFileIsCheckedOnceWithItsSummary();
  void ApplicationReloadsTheMainWindowAndSelectsAgain();
  void RememberedArtistGoneLeavesTheListsEmpty();
  void ClosingWhileRunningOnlyCancels();
  void UpdateFileSwitchOpensTheWindowOnceAtStart();
  void CheckRunsOffTheInterfaceThread();
  void RefusalsSayWhatTheNamedFileIs_data();
  void RefusalsSayWhatTheNamedFileIs();
  void ShortOfSpaceShowsFiguresThatDiffer();
  void SharedLibraryIsUpdatedInTheUsersCopy();
  void OtherNamesOfTheLibraryAreSaidInTheLog();

 private:
  TUpdateForm& OpenForm(std::optional<QString> commandLineFile = std::nullopt);
  void RunToEnd();
  // The window shown, named an update of 20,000 deletions (of names the library lacks).
  TUpdateForm& OpenShownOnALongUpdate();
  // Presses Enter in the file name and waits for the check on the worker to end.
  void CheckNamedFile(const QString& file);
  // Path of the update file that each test writes, in the harness folder.
  QString Update() const { return QString::fromStdString((harness_->Folder() / "u.udt").string()); }

  std::unique_ptr<MainFormHarness> harness_;
  // Owned by the test; its parent is the main window the harness holds.
  std::unique_ptr<TUpdateForm> form_;
};

void UpdateFormTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
  harness_->OpenShown();
}

void UpdateFormTest::cleanup() {
  // The update window goes first, while its parent main window and the harness state it was set up
  // with still exist.
  form_.reset();
  harness_.reset();
}

TUpdateForm& UpdateFormTest::OpenForm(std::optional<QString> commandLineFile) {
  zelvo::UpdateFormSetup setup;
  setup.State = &harness_->State();
  setup.Messages = &harness_->Messages();
  setup.CommandLineFile = commandLineFile;
  zelvo::TMainForm& main = harness_->Form();
  // Reads the main window's artist and album as they stand when the update asks, so a change made
  // after OpenForm is still seen.
  setup.CurrentSelection = [&main] { return std::pair(main.Artist->currentText(), main.Album->currentText()); };
  // After an apply, the form calls this to reload the main window and select the remembered artist
  // and album again.
  setup.ReloadLibrary = [&main](const QString& artist, const QString& album) { main.ReloadAfterUpdate(artist, album); };
  form_ = std::make_unique<TUpdateForm>(setup, &main);
  return *form_;
}

void UpdateFormTest::RunToEnd() {
  // The spy is made before the click, and a count of 1 covers a signal already emitted during the
  // call, so wait is reached only when the run goes on after the click returns.
  QSignalSpy finished(form_.get(), &TUpdateForm::UpdateFinished);
  form_->UpdateBTClick();
  QVERIFY(finished.count() == 1 || finished.wait(60000));
  // After the run the form is back to Idle, ready for another file.
  QCOMPARE(form_->State(), TUpdateForm::RunState::Idle);
}

TUpdateForm& UpdateFormTest::OpenShownOnALongUpdate() {
  WriteLongUpdate(harness_->Folder() / "u.udt");
  TUpdateForm& form = OpenForm();
  form.show();
  form.UDTEd->setText(Update());
  return form;
}

void UpdateFormTest::CheckNamedFile(const QString& file) {
  QSignalSpy ended(form_.get(), &TUpdateForm::CheckEnded);
  form_->UDTEd->setText(file);
  QTest::keyClick(form_->UDTEd, Qt::Key_Return);
  // The same pattern as RunToEnd, for the end of the check, waiting up to 60 seconds.
  QVERIFY(ended.count() == 1 || ended.wait(60000));
}

void UpdateFormTest::WindowStartsIdleAndSmall() {
  TUpdateForm& form = OpenForm();
  QCOMPARE(form.windowTitle(), QString("Обновление программы"));
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // The sizes are those of the window with its frame.
  QCOMPARE(form.frameGeometry().size(), QSize(340, 162));
  QCOMPARE(form.minimumSize(), form.size());
  QCOMPARE(form.maximumSize(), form.size());
  QCOMPARE(form.Group1->title(), QString("Открыть файл обновления"));
  QCOMPARE(form.Browse->text(), QString("Обзор"));
  QCOMPARE(form.Lbl->text(), QString("Откройте UDT-файл для обновления программы"));
  QVERIFY(form.Lbl->font().bold());
  QVERIFY(!form.UpdateBT->isEnabled());
  QCOMPARE(form.CancelUpdate->text(), QString("Закрыть"));
  QVERIFY(form.Label1->font().underline());
  QCOMPARE(form.Label1->cursor().shape(), Qt::PointingHandCursor);
  QVERIFY(form.Group2->isHidden());

  form.UDTEd->setText("x.udt");
  // The Update button follows the file name field: it is enabled with any text and disabled when
  // the field is empty.
  QVERIFY(form.UpdateBT->isEnabled());
  form.UDTEd->clear();
  QVERIFY(!form.UpdateBT->isEnabled());

  form.UDTEd->setText("some text");
  form.UDTEd->setSelection(0, 4);
  // Opening the menu sets its actions: Cut, Copy and Delete need a selection, Paste does not.
  form.UDTEd_MenuPopup();
  QVERIFY(form.Cut_EditMenu->isEnabled() && form.Copy_ArtistMenu->isEnabled() && form.Delete_EditMenu->isEnabled());
  form.UDTEd->deselect();
  form.UDTEd_MenuPopup();
  QVERIFY(!form.Cut_EditMenu->isEnabled() && !form.Copy_ArtistMenu->isEnabled() && !form.Delete_EditMenu->isEnabled());
  QVERIFY(form.Paste_ArtistMenu->isEnabled());
}

void UpdateFormTest::StatisticsLinkShowsAndHidesTheLog() {
  TUpdateForm& form = OpenForm();
  form.show();
  form.Label1Click();
  QVERIFY(form.Group2->isVisible());
  // The frame's extra width and height, added to the client minimum so it can be compared with an
  // outer size of 340 by 300.
  const QSize frame = form.frameGeometry().size() - form.size();
  QCOMPARE(form.frameGeometry().size(), QSize(340, 340));
  QCOMPARE(form.minimumSize() + frame, QSize(340, 300));
  // The log fills the window below the buttons.
  QCOMPARE(form.Group2->geometry().bottom() + 1, form.height() - 6);
  QCOMPARE(form.Group2->width(), form.width() - 22);
  QCOMPARE(form.Label1->text(), QString("Убрать статистику"));
  // A second click hides the log and returns the window to its small outer size.
  form.Label1Click();
  QVERIFY(form.Group2->isHidden());
  QCOMPARE(form.frameGeometry().size(), QSize(340, 162));
  QCOMPARE(form.Label1->text(), QString("Показать статистику"));
}

void UpdateFormTest::EnterWithoutAFileNameIsAnError() {
  TUpdateForm& form = OpenForm();
  // An empty name is an error before any file is read: there is one message box, and the same text
  // appears in the log after a time stamp.
  CheckNamedFile("");
  const auto& messages = harness_->Messages().Messages;
  QCOMPARE(messages.size(), std::size_t{1});
  QCOMPARE(messages[0].Title, QString("Ошибка!"));
  QCOMPARE(messages[0].Text, QString("Ошибка: Выберите файл обновления"));
  // The time stamp is in brackets, with hours in one or two digits, then minutes and seconds in
  // two.
  QVERIFY(QRegularExpression("^\\[\\d{1,2}:\\d\\d:\\d\\d\\] Ошибка: Выберите файл обновления$")
              .match(form.Stat->toPlainText())
              .hasMatch());
}

void UpdateFormTest::CommandLineFileIsCheckedOnceWithItsSummary() {
  WriteUpdate(harness_->Folder() / "u.udt", "a\r\nb\r\n", {{"Images/c.jpg", "c"}, {"Text/info", "w"}});
  // The file given on the command line is checked when the window is shown, without pressing
  // Enter.
  TUpdateForm& form = OpenForm(Update());
  QSignalSpy ended(&form, &TUpdateForm::CheckEnded);
  form.show();
  QVERIFY(ended.wait(60000));
  QCOMPARE(form.UDTEd->text(), Update());
  const QString log = form.Stat->toPlainText();
  QVERIFY2(log.contains("] Файл открыт...\n"), qPrintable(log));
  // Continuation lines in the summary are indented by 30 spaces.
  QVERIFY(log.contains("] Информация о файле (2024-05-01):\n" + QString(30, ' ') + "Исполнителей: 2\n"));
  QVERIFY(log.contains(QString(30, ' ') + "Текстов: 2"));
  // The file carries no digest of its entries: it is applied as before, and the log says so.
  QVERIFY(log.contains("] В файле обновления нет контрольной суммы: его целостность не может быть проверена"));
  QCOMPARE(form.Lbl->text(), QString("Нажмите \"Обновить\", для обновления программы"));
  QCOMPARE(form.ProgressBar->maximum(), 2 + 1 + 1 + 2);  // texts, welcome text, cover, deletions
  // Activating the window again must not repeat the check, so the log stays the same.
  form.FormActivate();
  QCOMPARE(form.Stat->toPlainText(), log);
  QVERIFY(harness_->Messages().Messages.empty());
}

void UpdateFormTest::ApplicationReloadsTheMainWindowAndSelectsAgain() {
  harness_->ChooseArtist("Solo");
  harness_->PickTrack(0);
  QVERIFY(!harness_->Form().StatusTrack->text().isEmpty());
  // The artist text is changed to another case to show that reselection after the reload still
  // finds "Solo".
  harness_->Form().Artist->setEditText("SOLO");  // the remembered text differs in case
  WriteUpdate(harness_->Folder() / "u.udt", "",
              {{"Text/Solo/Single/Two.zelvo", "two"}, {"Text/Новый/Альбом/Песня.zelvo", "p"}});
  TUpdateForm& form = OpenForm();
  form.UDTEd->setText(Update());
  RunToEnd();
  const auto& messages = harness_->Messages().Messages;
  // The last message box reports success as information, and the label says the same.
  QCOMPARE(messages.back().Text, QString("Программа успешно обновлена!"));
  QCOMPARE(messages.back().Kind, MessageKind::Information);
  QCOMPARE(form.Lbl->text(), QString("Программа успешно обновлена!"));
  QVERIFY(form.Stat->toPlainText().contains("] Добавлено: Solo - Two (Single)"));
  QVERIFY(form.Stat->toPlainText().contains("] Добавлено: Новый - Песня (Альбом)"));
  QVERIFY(!form.Stat->toPlainText().contains("другие имена"));
  // The bar ends full, the button reads Close again, and the controls are enabled for the next
  // file.
  QCOMPARE(form.ProgressBar->value(), form.ProgressBar->maximum());
  QCOMPARE(form.CancelUpdate->text(), QString("Закрыть"));
  QVERIFY(form.UDTEd->isEnabled() && form.UpdateBT->isEnabled());

  zelvo::TMainForm& main = harness_->Form();
  QCOMPARE(main.Artist->currentText(), QString("Solo"));
  QCOMPARE(main.Album->currentText(), QString("Single"));
  QVERIFY(harness_->TrackItems().contains("Two"));
  QVERIFY(harness_->ArtistItems().contains("Новый"));
  // The total is counted from the new library rather than kept from before.
  QCOMPARE(harness_->State().TextsTotal, 10);  // counted anew: 8 before, 2 added
  QCOMPARE(main.StatusCount->text(), QString("10"));
  // The welcome page is shown: the status bar names no track.
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kLibraryPage));
  QCOMPARE(main.StatusTrack->text(), QString());

  // The same file again: refused as applied, the library as it is.
  form.UpdateBTClick();
  QTRY_COMPARE(form.State(), TUpdateForm::RunState::Idle);
  QCOMPARE(messages.back().Text, QString("Программа уже была обновлена этим файлом обновления \"2024-05-01\""));
}

void UpdateFormTest::RememberedArtistGoneLeavesTheListsEmpty() {
  harness_->ChooseArtist("Solo");
  // The deletions remove the artist's info and its only track, so the artist remembered in the
  // main window no longer exists.
  WriteUpdate(harness_->Folder() / "u.udt", "Text/Solo/Single/info\r\nText/Solo/Single/One.zelvo\r\n", {});
  TUpdateForm& form = OpenForm();
  form.UDTEd->setText(Update());
  RunToEnd();
  zelvo::TMainForm& main = harness_->Form();
  QVERIFY(!harness_->ArtistItems().contains("Solo"));
  // With the remembered artist gone, no artist is selected (-1), and the album and track lists
  // stay empty.
  QCOMPARE(main.Artist->currentIndex(), -1);
  QCOMPARE(main.Album->count(), 0);
  QVERIFY(harness_->TrackItems().isEmpty());
}

void UpdateFormTest::ClosingWhileRunningOnlyCancels() {
  TUpdateForm& form = OpenShownOnALongUpdate();
  QSignalSpy finished(&form, &TUpdateForm::UpdateFinished);
  // The long update keeps the form Running right after the click, with Cancel in place of Close.
  form.UpdateBTClick();
  QCOMPARE(form.State(), TUpdateForm::RunState::Running);
  QCOMPARE(form.CancelUpdate->text(), QString("Отмена"));
  QVERIFY(!form.UDTEd->isEnabled() && !form.Browse->isEnabled() && !form.UpdateBT->isEnabled());
  // Closing during a run is refused and only asks for cancellation, as the state shows; the Cancel
  // button is then disabled so cancellation can't be asked twice.
  QVERIFY(!form.close());
  QVERIFY(form.isVisible());
  QCOMPARE(form.State(), TUpdateForm::RunState::CancelRequested);
  QVERIFY(!form.CancelUpdate->isEnabled());
  QVERIFY(finished.wait(60000));
  const auto& messages = harness_->Messages().Messages;
  QCOMPARE(messages.back().Text,
           QString("Обновление отменено пользователем.\r\nПрограмма обновлена не полностью и может работать некорректно"));
  QCOMPARE(form.Lbl->text(), QString("Обновление отменено пользователем"));
  QCOMPARE(form.ProgressBar->value(), form.ProgressBar->maximum());
  // Cancelled before its end, so neither the record of this update nor the last track was added.
  QVERIFY(!harness_->State().PakFile.HasEntry("update/2024-05-01"));
  QVERIFY(!harness_->State().PakFile.HasEntry("Text/Solo/Single/Two.zelvo"));
  QVERIFY(form.isVisible());
  // Once the form is idle, closing is accepted.
  QVERIFY(form.close());
}

void UpdateFormTest::UpdateFileSwitchOpensTheWindowOnceAtStart() {
  // The switch names an update file in brackets after "-updatefile"; the harness hands this
  // command line to the main window at start.
  const zelvo::CommandLine commands(std::vector<std::string>{"zelvo", "-updatefile[/tmp/u.udt]"}, "zelvo");
  harness_->SetCommandLine(&commands);
  harness_->OpenShown();
  // QTRY_COMPARE waits for the update window to appear as a modal.
  QTRY_COMPARE(harness_->ModalTitles().size(), std::size_t{1});
  QCOMPARE(harness_->ModalTitles()[0], QString("Обновление программы"));
  // A later first activation does not open the window again: there is still one modal title, and
  // the Update menu is usable.
  harness_->Form().FirstActivation();
  QCoreApplication::processEvents();
  QCOMPARE(harness_->ModalTitles().size(), std::size_t{1});
  QVERIFY(harness_->Form().Update_Menu->isEnabled());
}

// The check of a named file runs on the worker: the window is back in its event loop at
// once, its controls held while the library is read, the rest of the program told to keep
// off the library until the check has ended.
void UpdateFormTest::CheckRunsOffTheInterfaceThread() {
  TUpdateForm& form = OpenShownOnALongUpdate();
  QSignalSpy ended(&form, &TUpdateForm::CheckEnded);
  // Calls the Enter handler directly and checks the form at once, before the event loop runs, so
  // no result of the check can have arrived yet.
  form.UDTEdKeyPress();
  // Nothing of the check's result can have reached the window: it comes back as an event.
  QCOMPARE(form.State(), TUpdateForm::RunState::Checking);
  // UpdateRunning is the shared flag that tells the rest of the program to keep off the library
  // during the check.
  QVERIFY(harness_->State().UpdateRunning);
  QVERIFY(!form.UDTEd->isEnabled() && !form.Browse->isEnabled() && !form.UpdateBT->isEnabled());
  QVERIFY(!form.Stat->toPlainText().contains("Файл открыт"));
  // Closing during the check is refused, as it is during a run.
  QVERIFY(!form.close());
  QVERIFY(ended.wait(60000));
  QCOMPARE(form.State(), TUpdateForm::RunState::Idle);
  QVERIFY(!harness_->State().UpdateRunning);
  QVERIFY(form.Stat->toPlainText().contains("] Файл открыт..."));
  QVERIFY(form.UDTEd->isEnabled() && form.UpdateBT->isEnabled());
  QCOMPARE(form.ProgressBar->maximum(), 2);  // the texts "score" counts; the update deletes nothing
  QVERIFY(harness_->Messages().Messages.empty());
}

void UpdateFormTest::RefusalsSayWhatTheNamedFileIs_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");
  // Each row names a file in the test folder, or an absolute path, together with the exact error
  // text. Every kind of file is made in each run, and only the row's name is checked.
  QTest::newRow("folder") << "folder" << "Ошибка: Указана папка, а не файл обновления";
  QTest::newRow("fifo") << "fifo" << "Ошибка: Указан именованный канал (FIFO), а не файл обновления";
  QTest::newRow("device") << "/dev/null" << "Ошибка: Указано устройство, а не файл обновления";
  QTest::newRow("the library") << "zelvo.dat" << "Ошибка: Указан файл библиотеки программы, а не файл обновления";
  // A symbolic link to the library is recognised as the library itself.
  QTest::newRow("a link to the library") << "link.udt"
                                         << "Ошибка: Указан файл библиотеки программы, а не файл обновления";
  QTest::newRow("the library's pending file")
      << "zelvo.dat.update-pending"
      << "Ошибка: Указан незавершённый файл библиотеки, оставшийся от прерванного обновления, а не файл обновления";
  QTest::newRow("missing") << "none.udt" << "Ошибка: Файл не найден";
}

void UpdateFormTest::RefusalsSayWhatTheNamedFileIs() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  const std::filesystem::path folder = harness_->Folder();
  // All kinds of named file exist before the form opens: a folder, a FIFO, a symbolic link to the
  // library and a pending file next to it.
  std::filesystem::create_directory(folder / "folder");
  QCOMPARE(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(harness_->LibraryFile(), folder / "link.udt");
  // The pending file holds a well-formed update, so its refusal comes from which file it is and
  // not from its content.
  WriteUpdate(folder / "zelvo.dat.update-pending", "", {});
  // The library's bytes are read before the check to show that a refused file leaves them
  // untouched.
  const std::string before = zelvo::test::ReadFile(harness_->LibraryFile());
  OpenForm();
  // Relative names are joined to the test folder; /dev/null is used as given.
  CheckNamedFile(name.startsWith('/') ? name : QString::fromStdString((folder / name.toStdString()).string()));
  const auto& messages = harness_->Messages().Messages;
  QCOMPARE(messages.size(), std::size_t{1});
  QCOMPARE(messages[0].Text, message);
  QCOMPARE(messages[0].Title, QString("Ошибка!"));
  // The log ends with the same message after a time stamp.
  QVERIFY(form_->Stat->toPlainText().endsWith("] " + message));
  QCOMPARE(zelvo::test::ReadFile(harness_->LibraryFile()), before);
  // The refused pending file is left where it was.
  QVERIFY(std::filesystem::exists(folder / "zelvo.dat.update-pending"));
}

void UpdateFormTest::ShortOfSpaceShowsFiguresThatDiffer() {
  zelvo::update::ApplyResult result;
  result.Status = zelvo::update::ApplyStatus::Failed;
  result.NoSpace = true;
  // 21 MiB plus 3 KiB needed against 21 MiB free: 3 KiB is 3072 / 1048576, about 0.0029 MiB, which
  // rounds to 21,003 with a decimal comma, so the two figures shown differ.
  result.SpaceNeeded = (21 << 20) + 3 * 1024;
  result.SpaceAvailable = 21 << 20;
  QCOMPARE(zelvo::ApplyFailureText(result),
           QString("Ошибка: Недостаточно места на диске для обновления (нужно 21,003 МБ, свободно 21,000 МБ). "
                   "Библиотека не изменена."));
}

// A library the user may not write (an installed package's) is only read; its update goes
// to the user's copy, which the program then uses, and the shared file stays as it was.
void UpdateFormTest::SharedLibraryIsUpdatedInTheUsersCopy() {
  zelvo::AppState& state = harness_->State();
  const std::filesystem::path shared = harness_->LibraryFile();
  const std::filesystem::path copy = harness_->Folder() / "data" / "zelvo" / "zelvo.dat";
  const std::string sharedBytes = zelvo::test::ReadFile(shared);
  // The shared file is opened read-only and a per-user copy path is named, as for a library the
  // user may not write.
  state.LibraryFile = shared;
  state.LibraryUserCopy = copy;
  state.PakFile.CloseAll();
  QVERIFY(state.PakFile.OpenArchive(shared, zelvo::OpenMode::ReadOnly));

  TUpdateForm& form = OpenForm();
  // A missing file is refused before anything is written.
  form.UDTEd->setText(QString::fromStdString((harness_->Folder() / "missing.udt").string()));
  RunToEnd();
  QVERIFY(!std::filesystem::exists(copy.parent_path()));  // a refused file leaves no copy

  WriteUpdate(harness_->Folder() / "u.udt", "", {{"Text/Новый/Альбом/Песня.zelvo", "p"}});
  form.UDTEd->setText(Update());
  RunToEnd();
  QCOMPARE(harness_->Messages().Messages.back().Text, QString("Программа успешно обновлена!"));
  // The notice is broken into lines that the narrowest log shows whole.
  const QString log = form.Stat->toPlainText();
  // Line breaks are removed before the search because the notice is broken across log lines.
  QVERIFY2(QString(log).remove('\n').contains(
               "] Библиотека «" + QString::fromStdString(shared.string()) +
               "» доступна только для чтения. Обновлённая библиотека будет записана в «" +
               QString::fromStdString(copy.string()) + "»; программа будет открывать её."),
           qPrintable(log));
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.Label1Click();
  // At the narrowest window size, each line of the notice, without its indent, must fit the log's
  // viewport.
  form.resize(form.minimumSize());
  QCoreApplication::processEvents();
  const QStringList lines = log.split('\n');
  // The notice runs from the line with its opening words to the first line ending with "открывать
  // её.".
  const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("] Библиотека «"); });
  const auto last = std::find_if(first, lines.end(), [](const QString& l) { return l.endsWith("открывать её."); });
  QVERIFY(last != lines.end());
  for (const QString& line : QStringList(first, last + 1)) {
    QVERIFY2(form.Stat->fontMetrics().horizontalAdvance(line.trimmed()) <= form.Stat->viewport()->width(),
             qPrintable(line));
  }
  // After the update the shared file keeps its old bytes, the state uses the copy as its library,
  // no copy is pending, and the archive is open on the copy with the new entry.
  QCOMPARE(zelvo::test::ReadFile(shared), sharedBytes);
  QCOMPARE(state.LibraryFile, copy);
  QVERIFY(state.LibraryUserCopy.empty());
  QCOMPARE(state.PakFile.ArchiveFileName(), copy);
  QVERIFY(state.PakFile.HasEntry(zelvo::Utf8ToCp1251("Text/Новый/Альбом/Песня.zelvo")));
  QVERIFY(harness_->ArtistItems().contains("Новый"));
}

// The library's file has a second name (a hard link): the update replaces the file under
// one name only, and the log says that the other keeps the old library.
void UpdateFormTest::OtherNamesOfTheLibraryAreSaidInTheLog() {
  const std::filesystem::path otherName = harness_->Folder() / "also-zelvo.dat";
  // A hard link gives the library's file a second name that shares its data.
  std::filesystem::create_hard_link(harness_->LibraryFile(), otherName);
  const std::string before = zelvo::test::ReadFile(harness_->LibraryFile());
  WriteUpdate(harness_->Folder() / "u.udt", "", {{"Text/Solo/Single/Two.zelvo", "two"}});
  TUpdateForm& form = OpenForm();
  form.UDTEd->setText(Update());
  RunToEnd();
  QCOMPARE(harness_->Messages().Messages.back().Text, QString("Программа успешно обновлена!"));
  QVERIFY(form.Stat->toPlainText().contains(
      "] У файла библиотеки есть и другие имена (жёсткие ссылки: 1): под ними осталась прежняя библиотека"));
  // The other name still reads the old library, so the update replaced the file under the first
  // name instead of changing the shared data.
  QCOMPARE(zelvo::test::ReadFile(otherName), before);
}

QTEST_MAIN(UpdateFormTest)
#include "update_form_test.moc"
