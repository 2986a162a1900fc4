// A person's own library in the main window: another library opened (and one that cannot be
// opened), a new one created, texts written with the editor, changed, deleted, the album's
// details, and the notice about updates, all on real library files.
#include <QComboBox>
#include <QRadioButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <vector>
#include <memory>

#include "core/app/constants.h"
#include "core/library/catalogue/library_open.h"
#include "main_form_harness.h"
#include "platform/settings/library_list.h"
#include "ui/app/text_list_box.h"
#include "ui/edit/album_details_form.h"
#include "ui/edit/edit_commands.h"
#include "ui/edit/text_editor_form.h"
#include "ui/library/export_form.h"
#include "ui/library/import_defaults_form.h"
#include "ui/library/import_form.h"
#include "ui/library/library_commands.h"
#include "ui/pages/view/text_view.h"

namespace zelvo::test {

// Drives the main window through MainFormHarness against real library files on disk, one Qt Test
// slot per behaviour: opening, refusing, creating, editing, deleting, album details, the update
// notice, importing and exporting. init builds a fresh harness with the standard library written
// and shown before each slot, and cleanup drops it, so slots share nothing but the files they
// write. Each modal dialog is answered by a script set with SetModalScript before the menu action
// that opens it; the script casts the dialog to the form it expects and fills, accepts or rejects
// it. Results are read back from the harness's recorded messages, the window's lists and status
// count, and the recent libraries stored in the settings.
class OwnLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  // Dropping the harness after every slot means no window, dialog script or open library carries
  // into the next init.
  void cleanup() { harness_.reset(); }
  void AnotherLibraryOpensWithFreshViewsAndIsRemembered();
  void ALibraryThatCannotBeOpenedLeavesTheOneInUse();
  void OpenIsChosenInTheFileWindow();
  void NewTextIsWrittenAndShownWhereTheUserWas();
  void EditorMarksRefrainsAndNamesCharactersTheLibraryCannotStore();
  void TextInViewIsChangedAndDeletedAfterTheQuestion();
  void AlbumDetailsAreWritten();
  void LibraryWithUpdatesWarnsOnceBeforeTheFirstChange();
  void FolderIsImportedWithTheMissingNamesAskedOnceAndRefusalsReported();
  void CancelledQuestionImportsNothing();
  void AlbumIsExportedAsFilesOfTheChosenFormat();

 private:
  TMainForm& Form() { return harness_->Form(); }
  // The command objects are looked up among the form's children on each call and dereferenced
  // without a check, so the form must own one of each once the harness has shown it.
  ui::LibraryCommands& Libraries() { return *Form().findChild<ui::LibraryCommands*>(); }
  ui::EditCommands& Edits() { return *Form().findChild<ui::EditCommands*>(); }
  // The Cyrillic folder and the space and "&" in the file name exercise path handling and, later,
  // the escaping of "&" in the recent-libraries menu; the path is derived from the current harness
  // folder each time.
  std::filesystem::path NewLibrary() const { return harness_->Folder() / "Мои песни" / "песни & стихи.dat"; }
  // Creates the new library and writes one text into it with the editor.
  void CreateWithOneText();
  QString ShownPage() { return Form().ViewText->toPlainText(); }

  std::unique_ptr<MainFormHarness> harness_;
};

void OwnLibraryTest::init() {
  // Every slot starts with the standard library already written and shown, so a switch to another
  // library has a previous one to leave.
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
  harness_->OpenShown();
  // The new library's folder is made in advance, so slots that create it only supply the file
  // path.
  std::filesystem::create_directories(NewLibrary().parent_path());
}

void OwnLibraryTest::CreateWithOneText() {
  QVERIFY(Libraries().CreateLibraryFile(QString::fromStdString(NewLibrary().string())));
  // Dialogs other than the editor are ignored by the early return; the editor is filled in full
  // and saved through a click on its save button.
  harness_->SetModalScript([](QDialog& dialog) {
    auto* editor = qobject_cast<ui::TTextEditorForm*>(&dialog);
    if (editor == nullptr) return;
    editor->ArtistEd->setText("Я сам");
    editor->AlbumEd->setText("Первые песни");
    editor->TitleEd->setText("Дорога «домой»");
    editor->InfoEd->setPlainText("Слова и музыка: я");
    editor->TextEd->setPlainText("Первая строка\nВторая строка");
    QTest::mouseClick(editor->SaveBt, Qt::LeftButton);
  });
  // Opens the editor modally, and the script set above runs while it is open.
  Edits().NewText_MenuClick();
}

void OwnLibraryTest::AnotherLibraryOpensWithFreshViewsAndIsRemembered() {
  harness_->ChooseArtist("Группа");
  harness_->State().SearchResults.push_back({"Группа", "Первый", "01. Утро", ""});
  QVERIFY(Libraries().CreateLibraryFile(QString::fromStdString(NewLibrary().string())));
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{0});
  QCOMPARE(LibraryFileOf(harness_->State()), NewLibrary());
  QCOMPARE(harness_->ArtistItems(), QStringList());
  QVERIFY(harness_->State().SearchResults.empty());
  QVERIFY2(ShownPage().contains("Библиотека пока пуста"), qPrintable(ShownPage()));
  QCOMPARE(Form().StatusCount->text(), QString("0"));
  const std::vector<std::filesystem::path> recent = ReadRecentLibraries(harness_->Settings());
  // Newest first: the library just created, then the one it replaced.
  QCOMPARE(recent, (std::vector<std::filesystem::path>{NewLibrary(), harness_->LibraryFile()}));

  // Back through the list of recent libraries, whose item shows the "&" of the name as it is.
  auto* recentMenu = Libraries().RecentLibraries_Menu;
  // Emitting aboutToShow makes the menu build its actions, just as it would right before being
  // shown.
  emit recentMenu->aboutToShow();
  QCOMPARE(recentMenu->actions().size(), 2);
  // The item begins with the accelerator "&1", and the "&" of the file name is doubled so Qt shows
  // it literally instead of treating it as a mnemonic.
  QVERIFY2(recentMenu->actions()[0]->text().startsWith("&1 песни && стихи.dat"), qPrintable(recentMenu->actions()[0]->text()));
  // The second item is the previous library; triggering it reopens that library and moves it back
  // to the front of the list.
  recentMenu->actions()[1]->trigger();
  QCOMPARE(LibraryFileOf(harness_->State()), harness_->LibraryFile());
  QCOMPARE(harness_->ArtistItems(), QStringList({"Группа", "Solo"}));
  QCOMPARE(ReadRecentLibraries(harness_->Settings()).front(), harness_->LibraryFile());
}

void OwnLibraryTest::ALibraryThatCannotBeOpenedLeavesTheOneInUse() {
  const std::filesystem::path notALibrary = harness_->Folder() / "заметки.dat";
  // A plain text file with no archive structure, expected to be reported as damaged.
  std::ofstream(notALibrary) << "not a library";
  // A library another process writes, and one this user may not write: each is refused
  // with its own cause.
  const std::filesystem::path busy = harness_->Folder() / "занята.dat";
  const std::filesystem::path readOnly = harness_->Folder() / "только чтение.dat";
  // Both files are copies of a valid library, so only the lock and the permissions differ from a
  // library that would open.
  std::filesystem::copy_file(harness_->LibraryFile(), busy);
  std::filesystem::copy_file(harness_->LibraryFile(), readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  // flock locks on separate open file descriptions conflict even inside one process, so this
  // exclusive lock looks to the library code like a writer in another process.
  const int writer = ::open(busy.c_str(), O_RDWR | O_CLOEXEC);
  QVERIFY(writer >= 0 && ::flock(writer, LOCK_EX) == 0);
  struct Case {
    const char* what;
    std::filesystem::path file;
    const char* says;
  };
  // A missing path and a folder are both expected to be reported as not found.
  std::vector<Case> cases{
      {"not an archive", notALibrary, "поврежден"},
      {"missing", harness_->Folder() / "нет такой.dat", "не найден"},
      {"a folder", harness_->Folder(), "не найден"},
      {"written by another process", busy, "используется другим процессом"},
  };
  if (::geteuid() != 0) cases.push_back({"not writable", readOnly, "Нет права записи"});  // root writes anything
  // A chosen artist that must still be shown after every refusal proves that the library in use
  // was not reloaded.
  harness_->ChooseArtist("Solo");
  for (const Case& c : cases) {
    // Cleared for each case, so each refusal must produce exactly one message of its own.
    harness_->Messages().Messages.clear();
    QVERIFY2(!Libraries().OpenLibraryFile(QString::fromStdString(c.file.string())), c.what);
    QCOMPARE(harness_->Messages().Messages.size(), std::size_t{1});
    const QString text = harness_->Messages().Messages[0].Text;
    QVERIFY2(text.contains(c.says) && text.endsWith("Открытой остаётся прежняя библиотека."), qPrintable(text));
    // Besides naming its cause, the message must not carry the wording "не может быть запущена".
    QVERIFY2(!text.contains("не может быть запущена"), qPrintable(text));
    QCOMPARE(LibraryFileOf(harness_->State()), harness_->LibraryFile());
    QVERIFY(harness_->State().PakFile.IsOpen());
    QCOMPARE(Form().Artist->currentText(), QString("Solo"));
  }
  ::close(writer);
  // Refused opens add nothing to the recent list, which is still empty here.
  QCOMPARE(ReadRecentLibraries(harness_->Settings()).size(), std::size_t{0});
}

void OwnLibraryTest::OpenIsChosenInTheFileWindow() {
  // A new library is created first, so that choosing the harness library in the file window is a
  // real switch.
  QVERIFY(Libraries().CreateLibraryFile(QString::fromStdString(NewLibrary().string())));
  harness_->SetModalScript([this](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    QVERIFY(files != nullptr);
    files->selectFile(QString::fromStdString(harness_->LibraryFile().string()));
    // QFileDialog overrides accept as protected, so the call goes through QDialog, whose accept is
    // public and dispatches virtually to the file dialog's own.
    static_cast<QDialog*>(files)->accept();
  });
  Libraries().OpenLibrary_Menu->trigger();
  QCOMPARE(LibraryFileOf(harness_->State()), harness_->LibraryFile());
  QCOMPARE(harness_->ArtistItems(), QStringList({"Группа", "Solo"}));
}

void OwnLibraryTest::NewTextIsWrittenAndShownWhereTheUserWas() {
  CreateWithOneText();
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{0});
  QCOMPARE(harness_->ArtistItems(), QStringList({"Я сам"}));
  QCOMPARE(Form().Album->currentText(), QString("Первые песни"));
  QCOMPARE(harness_->TrackItems().size(), 1);
  QVERIFY2(ShownPage().contains("Дорога «домой»") && ShownPage().contains("Вторая строка") &&
               ShownPage().contains("Слова и музыка: я"),
           qPrintable(ShownPage()));
  QCOMPARE(Form().StatusCount->text(), QString("1"));

  // A second text of the same album, begun from it: the editor offers its artist and album.
  QString offered;
  // The artist and album are read before anything is typed, so they show what the editor offers
  // for a text begun inside the current album.
  harness_->SetModalScript([&offered](QDialog& dialog) {
    auto* editor = qobject_cast<ui::TTextEditorForm*>(&dialog);
    offered = editor->ArtistEd->text() + " / " + editor->AlbumEd->text();
    editor->TitleEd->setText("Вторая");
    editor->TextEd->setPlainText("Строка второй");
    // Accepting directly, without the save button, must also store the text.
    editor->accept();
  });
  Edits().NewText_MenuClick();
  QCOMPARE(offered, QString("Я сам / Первые песни"));
  QCOMPARE(harness_->TrackItems().size(), 2);
  QVERIFY2(ShownPage().contains("Строка второй"), qPrintable(ShownPage()));
  QCOMPARE(Form().StatusCount->text(), QString("2"));
}

void OwnLibraryTest::EditorMarksRefrainsAndNamesCharactersTheLibraryCannotStore() {
  songs::Song song;
  song.Title = "Песня";
  ui::TTextEditorForm editor("Новый текст", song);
  editor.TextEd->setPlainText("Куплет\n\nПрипев раз\nПрипев два\n\nКонец");
  QTextCursor cursor = editor.TextEd->textCursor();
  // The selection runs from the fourth character of the first refrain line to the third of the
  // second: Ctrl+R is expected to wrap both whole lines in [pr] and [/pr] while leaving the blank
  // lines around them alone.
  cursor.setPosition(editor.TextEd->toPlainText().indexOf("Припев раз") + 3);
  cursor.setPosition(editor.TextEd->toPlainText().indexOf("Припев два") + 2, QTextCursor::KeepAnchor);
  editor.TextEd->setTextCursor(cursor);
  // The editor is built directly rather than through the harness, and it must be the active window
  // for the key shortcut to reach its text field.
  editor.show();
  editor.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&editor));
  QTest::keyClick(editor.TextEd, Qt::Key_R, Qt::ControlModifier);
  QCOMPARE(editor.TextEd->toPlainText(), QString("Куплет\n\n[pr]\nПрипев раз\nПрипев два\n[/pr]\n\nКонец"));
  const songs::Song edited = editor.EditedSong();
  // Blank lines split the text into three stanzas, and only the marked middle one is a refrain.
  QCOMPARE(edited.Stanzas.size(), std::size_t{3});
  QVERIFY(!edited.Stanzas[0].Refrain && edited.Stanzas[1].Refrain && !edited.Stanzas[2].Refrain);

  // Typographic characters have a stored form; others are named, and the text is not saved.
  QVERIFY(editor.UnstorableLabel->isHidden());
  // The en dash, guillemets and ellipsis have a stored form, so the label stays hidden and saving
  // stays allowed.
  editor.TitleEd->setText("Песня – «тире»…");
  QVERIFY(editor.UnstorableLabel->isHidden());
  QVERIFY(editor.SaveBt->isEnabled());
  editor.TextEd->appendPlainText("Улыбка ☺ и 日本");
  QVERIFY(!editor.UnstorableLabel->isHidden());
  QVERIFY2(editor.UnstorableLabel->text().contains("«☺» — текст, строка 9") &&
               editor.UnstorableLabel->text().contains("«日»"),
           qPrintable(editor.UnstorableLabel->text()));
  QVERIFY(!editor.SaveBt->isEnabled());
  // With saving disabled, accept must not close the editor either, so characters that cannot be
  // stored never reach the library.
  editor.accept();
  QVERIFY(editor.isVisible());
}

void OwnLibraryTest::TextInViewIsChangedAndDeletedAfterTheQuestion() {
  CreateWithOneText();
  // The editor must open filled with the text in view before it is changed.
  harness_->SetModalScript([](QDialog& dialog) {
    auto* editor = qobject_cast<ui::TTextEditorForm*>(&dialog);
    QCOMPARE(editor->TitleEd->text(), QString("Дорога «домой»"));
    QCOMPARE(editor->TextEd->toPlainText(), QString("Первая строка\nВторая строка"));
    editor->TextEd->setPlainText("Исправленная строка");
    editor->accept();
  });
  Edits().ChangeText_MenuClick();
  // A change replaces the text, so the track count stays at one.
  QCOMPARE(harness_->TrackItems().size(), 1);
  QVERIFY2(ShownPage().contains("Исправленная строка") && !ShownPage().contains("Первая строка"), qPrintable(ShownPage()));

  // "Нет" keeps the text; "Да" deletes it.
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    harness_->SetModalScript([answer](QDialog& dialog) {
      auto* question = qobject_cast<QMessageBox*>(&dialog);
      QVERIFY(question->text().contains("Дорога «домой»"));
      question->button(answer)->click();
    });
    Edits().DeleteText_MenuClick();
  }
  // The only text belonged to the only artist, so deleting it leaves the artist list empty.
  QCOMPARE(harness_->ArtistItems(), QStringList());
  QCOMPARE(Form().StatusCount->text(), QString("0"));
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{0});
}

void OwnLibraryTest::AlbumDetailsAreWritten() {
  harness_->ChooseArtist("Группа");
  harness_->ChooseAlbum("Первый");
  harness_->SetModalScript([](QDialog& dialog) {
    auto* form = qobject_cast<ui::TAlbumDetailsForm*>(&dialog);
    // The year is read from the standard library before it is replaced.
    QCOMPARE(form->YearEd->text(), QString("1999"));
    form->YearEd->setText("2001");
    form->DescriptionEd->setPlainText("Новое описание.");
    form->accept();
  });
  Edits().AlbumDetails_MenuClick();
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{0});
  QCOMPARE(Form().Artist->currentText(), QString("Группа"));
  QCOMPARE(Form().Album->currentText(), QString("Первый"));
  // The artist and album stay chosen after saving, and the details label shows the new year.
  QCOMPARE(Form().YeL2->text(), QString("2001"));
}

void OwnLibraryTest::LibraryWithUpdatesWarnsOnceBeforeTheFirstChange() {
  std::vector<FixtureEntry> entries = StandardLibrary();
  // An entry under "update/" is added to the standard entries, and the slot expects it to draw a
  // warning.
  entries.push_back({"update/20240101", ""});
  // The harness is destroyed before the file is rewritten, so the library is not open while it is
  // replaced, and then it is shown again.
  harness_->Destroy();
  WriteLibrary(harness_->LibraryFile(), entries, kDefaultTextKey);
  harness_->OpenShown();
  harness_->ChooseArtist("Solo");
  // A track is picked so that the change command has a text to edit.
  harness_->PickTrack(0);
  const auto change = [this] {
    harness_->SetModalScript([](QDialog& dialog) {
      auto* editor = qobject_cast<ui::TTextEditorForm*>(&dialog);
      editor->TextEd->appendPlainText("Ещё строка");
      editor->accept();
    });
    Edits().ChangeText_MenuClick();
  };
  change();
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{1});
  QVERIFY(harness_->Messages().Messages[0].Text.contains("обновление может заменить"));
  // The second change adds no message, so the warning comes only once, and the change itself is
  // still applied.
  change();
  QCOMPARE(harness_->Messages().Messages.size(), std::size_t{1});
  QVERIFY2(ShownPage().contains("Ещё строка"), qPrintable(ShownPage()));
}

namespace {

void WriteText(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  // Binary mode writes the bytes unchanged, and the parent folders are created first so nested
  // song files can be written.
  std::ofstream(file, std::ios::binary) << bytes;
}

// A folder as a person keeps songs: ChordPro with its names, OpenLyrics without an album,
// plain text without names, in a subfolder; a binary file named like a song; a picture.
std::filesystem::path WriteSongFolder(const std::filesystem::path& folder) {
  // ChordPro with title, artist, album, a chord and a chorus block.
  WriteText(folder / "Дорога.cho",
            "{title: Дорога}\n{artist: Я сам}\n{album: Первые песни}\n[Am]Первая строка\n\n"
            "{start_of_chorus}\nПрипев\n{end_of_chorus}\n");
  // OpenLyrics with title and author but no album, in a subfolder.
  WriteText(folder / "xml" / "Лес.xml",
            "<?xml version='1.0' encoding='UTF-8'?>\n"
            "<song xmlns='http://openlyrics.info/namespace/2009/song' version='0.9'>"
            "<properties><titles><title>Лес</title></titles><authors><author>Я сам</author></authors></properties>"
            "<lyrics><verse name='v1'><lines>Шумит лес<br/>Вторая строка</lines></verse></lyrics></song>\n");
  // Plain text with no names, in another subfolder.
  WriteText(folder / "старое" / "Зима.txt", "Зима\n\nБелый снег\nЛежит\n");
  // The explicit length of 8 keeps the embedded zero bytes, which would otherwise end the string
  // early.
  WriteText(folder / "сломанный.cho", std::string("\x7f" "ELF\0\0\x01\x02", 8));
  // Not a song by its extension, so it is expected to be left out of the report.
  WriteText(folder / "обложка.jpg", "not a song");
  return folder;
}

}  // namespace

void OwnLibraryTest::FolderIsImportedWithTheMissingNamesAskedOnceAndRefusalsReported() {
  QVERIFY(Libraries().CreateLibraryFile(QString::fromStdString(NewLibrary().string())));
  const std::filesystem::path folder = WriteSongFolder(harness_->Folder() / "песни");
  int questions = 0;
  QString report;
  // Two dialogs are handled: the import form, and the defaults question raised from inside the
  // import.
  harness_->SetModalScript([&](QDialog& dialog) {
    if (auto* defaults = qobject_cast<ui::TImportDefaultsForm*>(&dialog)) {
      ++questions;
      defaults->ArtistEd->setText("Народ");
      defaults->AlbumEd->setText("Разное");
      defaults->accept();
    } else if (auto* import = qobject_cast<ui::TImportForm*>(&dialog)) {
      import->AddSources({QString::fromStdString(folder.string())});
      // Clicking Start runs the whole import; the report is read right after the click, and
      // Running must already be false.
      QTest::mouseClick(import->StartBt, Qt::LeftButton);
      report = import->ReportEd->toPlainText();
      QVERIFY(!import->Running());
    }
  });
  Libraries().ImportTexts_Menu->trigger();
  // Two files lack names (Лес its album, Зима both), but the question is asked once and its answer
  // serves both.
  QCOMPARE(questions, 1);
  // Three texts are added, the binary .cho is named as refused, and the picture is not mentioned.
  QVERIFY2(report.contains("Добавлено текстов: 3.") && report.contains("сломанный.cho") &&
               !report.contains("обложка.jpg"),
           qPrintable(report));
  // Народ comes from the answered defaults, while Я сам comes from the ChordPro and OpenLyrics
  // files.
  QCOMPARE(harness_->ArtistItems(), QStringList({"Народ", "Я сам"}));
  QCOMPARE(Form().StatusCount->text(), QString("3"));
  harness_->ChooseArtist("Я сам");
  // The album named in the ChordPro file is kept, not replaced by the default.
  QVERIFY(harness_->AlbumItems().contains("Первые песни"));
}

void OwnLibraryTest::CancelledQuestionImportsNothing() {
  QVERIFY(Libraries().CreateLibraryFile(QString::fromStdString(NewLibrary().string())));
  const std::filesystem::path folder = WriteSongFolder(harness_->Folder() / "песни");
  QString report;
  harness_->SetModalScript([&](QDialog& dialog) {
    if (auto* defaults = qobject_cast<ui::TImportDefaultsForm*>(&dialog)) {
      // Rejecting the question must cancel the whole import, not only the texts that lack names.
      defaults->reject();
    } else if (auto* import = qobject_cast<ui::TImportForm*>(&dialog)) {
      import->AddSources({QString::fromStdString(folder.string())});
      import->StartImport();
      report = import->ReportEd->toPlainText();
    }
  });
  Libraries().ImportTexts_Menu->trigger();
  // The report begins by stating that the import was cancelled and the library left unchanged, and
  // no artist appears.
  QVERIFY2(report.startsWith("Импорт отменён. Библиотека не изменена."), qPrintable(report));
  QCOMPARE(harness_->ArtistItems(), QStringList());
}

void OwnLibraryTest::AlbumIsExportedAsFilesOfTheChosenFormat() {
  harness_->ChooseArtist("Группа");
  harness_->ChooseAlbum("Первый");
  const std::filesystem::path target = harness_->Folder() / "экспорт";
  std::filesystem::create_directories(target);
  QString report;
  harness_->SetModalScript([&](QDialog& dialog) {
    auto* form = qobject_cast<ui::TExportForm*>(&dialog);
    // With an album chosen, the album scope is preselected, and the search scope is disabled
    // because there are no search results.
    QVERIFY(form->AlbumRb->isChecked());
    QVERIFY(!form->SearchRb->isEnabled());
    form->FormatBox->setCurrentIndex(2);  // plain text
    form->FolderEd->setText(QString::fromStdString(target.string()));
    form->StartExport();
    report = form->ReportEd->toPlainText();
  });
  Libraries().ExportTexts_Menu->trigger();
  // The chosen album holds three texts, so three files are written.
  QVERIFY2(report.contains("Записано файлов: 3."), qPrintable(report));
  int files = 0;
  // The walk is recursive, so files in any subfolders of the target are counted too, and each must
  // have the .txt extension.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(target)) {
    if (entry.is_regular_file()) {
      ++files;
      QCOMPARE(QString::fromStdString(entry.path().extension().string()), QString(".txt"));
    }
  }
  QCOMPARE(files, 3);
}

}  // namespace zelvo::test

// QTEST_MAIN creates the application and runs each private slot with init and cleanup around it;
// the .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(zelvo::test::OwnLibraryTest)
#include "own_library_test.moc"
