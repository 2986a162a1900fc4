// The selection flow on a small library: artist, albums in year order, tracks with
// separators, the information panel, the status bar, and the commands that follow them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "main_form_harness.h"
#include "ui/app/cover_label.h"
#include "ui/app/elided_label.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"

using zelvo::MessageKind;
using zelvo::test::MainFormHarness;

// Each test slot, and each data row of a data-driven slot, runs on its own harness built in init
// and dropped in cleanup, so window state, stored flags and recorded messages never carry over
// from one test to the next.
class SelectionFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void OpeningFillsTheFirstArtist();
  void ArtistChoiceOrdersAlbumsByYear();
  void AlbumsShowTheirTracksInformationAndCover_data();
  void AlbumsShowTheirTracksInformationAndCover();
  void LongAlbumTitleShowsItsBeginning();
  void TrackClicksShowPagesAndIgnoreTheSameTrack();
  void MouseClickOnATrackShowsIt();
  void OnlyTheUsersChoiceShowsATrack_data();
  void OnlyTheUsersChoiceShowsATrack();
  void KeyboardChoiceShowsATrack();
  void SeparatorLineClearsTheTextAndSaving();
  void TrackWithoutATextSaysSoInRussian();
  void TypingAnUnknownArtistEmptiesTheLists();
  void TypedBeginningCompletedByTheBoxShowsThatArtist();
  void ArtistInformationButton();
  void StatisticsDialog();
  void UpButtonTogglesTheLayout();
  void StoredUpStartsWithTheTextAtTheTop();
  void ResizingMovesTheAnchoredPanels();
  void EditMenuFollowsTheSelectionAndClipboard();
  void TextMenuCopiesOnlyASelection();
  void LicenceLinkOpensTheLicenceWindow();
  void LibraryCutShortWhileOpenIsReported();

 private:
  // Held through a pointer so init can build a fresh harness per test; the form references that
  // tests take from Open or OpenShown belong to this harness and must not outlive cleanup.
  std::unique_ptr<MainFormHarness> harness_;
};

void SelectionFlowTest::init() {
  // init runs before every test function and before every row of a data-driven one.
  harness_ = std::make_unique<MainFormHarness>();
  // The standard library is written before any test opens the form; a test that needs other
  // content, as TrackWithoutATextSaysSoInRussian does, overwrites the library file before calling
  // Open.
  harness_->WriteStandardLibrary();
}

// Resetting the harness ends the form before the next init builds a new one.
void SelectionFlowTest::cleanup() { harness_.reset(); }

// Opening without showing the window already chooses the first artist and fills its tracks; the
// artist caption counts the 2 artists, while the status count of 7 equals the text count the
// statistics dialog reports.
void SelectionFlowTest::OpeningFillsTheFirstArtist() {
  zelvo::TMainForm& form = harness_->Open();
  QVERIFY(form.LibraryOpened());
  QVERIFY(harness_->Messages().Messages.empty());
  QCOMPARE(form.ArtistGroup->title(), QString("Исполнитель (2):"));
  QCOMPARE(harness_->ArtistItems().size(), 2);
  QCOMPARE(form.Artist->currentIndex(), 0);
  // Only checks that tracks exist, because which artist comes first is left to the box's order.
  QVERIFY(form.Track->count() > 0);
  QCOMPARE(form.StatusCount->text(), QString("7"));
  // With no track picked, both save commands stay disabled.
  QVERIFY(!form.SaveFileBt->isEnabled());
  QVERIFY(!form.SaveText_Menu->isEnabled());
}

// The albums of "Группа" come with "Первый" (1999) before "Второй" (2003), as the rows of the
// cover test give their years, and the first album becomes current after the artist is chosen.
void SelectionFlowTest::ArtistChoiceOrdersAlbumsByYear() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  QCOMPARE(harness_->AlbumItems(), (QStringList{"Первый", "Второй", "Live", "Неизвестный"}));
  QCOMPARE(form.AlbumGroup->title(), QString("Альбом (4):"));
  QCOMPARE(form.Album->currentText(), QString("Первый"));
  // The artist page is shown with the albums.
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kArtistPage));
  QVERIFY(form.ViewText->toPlainText().contains("О группе"));
}

// Each row is one album of "Группа" and what the panels show once it is chosen; details and
// coverClickable give the expected enabled state of DetailBt and ImageAlbum, and coverSize the
// size of the shown picture.
void SelectionFlowTest::AlbumsShowTheirTracksInformationAndCover_data() {
  QTest::addColumn<QString>("album");
  QTest::addColumn<QStringList>("tracks");
  QTest::addColumn<QString>("trackCaption");
  QTest::addColumn<QString>("albumLabel");
  QTest::addColumn<QString>("year");
  QTest::addColumn<bool>("details");
  QTest::addColumn<bool>("coverClickable");
  QTest::addColumn<QSize>("coverSize");

  // The size the no-cover picture is expected to have, used for the album that has no cover.
  const QSize noCover(81, 77);
  // Separator lines such as "-- CD 1 --" stay in the list but are not counted: five items give the
  // caption "(3)", and the track list keeps the order the album's list gives.
  QTest::newRow("list with separators, large cover")
      << "Первый" << QStringList{"-- CD 1 --", "01. Утро", "02. Вечер", "-- CD 2 --", "03. Ночь"}
      << "Список текстов (3):" << "Первый альбом" << "1999" << true << true << QSize(60, 50);
  // Without a track list the texts appear sorted, "А-трек" before "Б-трек"; the album label keeps
  // the first 30 characters of the long title, trailing space included, and adds "...".
  QTest::newRow("sorted without list, long title, no cover")
      << "Второй" << QStringList{"А-трек", "Б-трек"} << "Список текстов (2):"
      << "Второй альбом с очень длинным ..." << "2003" << false << false << noCover;
  // A year of "-" is shown as it stands; the small cover is shown at its own 40x40 size, yet the
  // cover stays unclickable because there is no large one to open.
  QTest::newRow("small cover without a large one")
      << "Live" << QStringList{"Песня"} << "Список текстов (1):" << "Концерт" << "-" << false << false
      << QSize(40, 40);
}

void SelectionFlowTest::AlbumsShowTheirTracksInformationAndCover() {
  QFETCH(QString, album);
  QFETCH(QStringList, tracks);
  QFETCH(QString, trackCaption);
  QFETCH(QString, albumLabel);
  QFETCH(QString, year);
  QFETCH(bool, details);
  QFETCH(bool, coverClickable);
  QFETCH(QSize, coverSize);

  // Open, not OpenShown: the checks here read texts, enabled states and pixmap sizes, none of
  // which need the window on screen.
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  harness_->ChooseAlbum(album);
  QCOMPARE(harness_->TrackItems(), tracks);
  QCOMPARE(form.TrackGroup->title(), trackCaption);
  QCOMPARE(form.ArL2->text(), QString("Группа"));
  QCOMPARE(form.AlL2->text(), albumLabel);
  QCOMPARE(form.YeL2->text(), year);
  QCOMPARE(form.DetailBt->isEnabled(), details);
  QCOMPARE(form.ImageAlbum->isEnabled(), coverClickable);
  QCOMPARE(form.ImageAlbum->pixmap().size(), coverSize);
  // Choosing an album leaves no track current, so the index is -1 until a track is picked.
  QCOMPARE(harness_->State().CurrentTrackIndex, -1);
  // The cover passed through the temporary file, which is gone again.
  QVERIFY(!std::filesystem::exists(harness_->State().TempImageFile));
}

void SelectionFlowTest::LongAlbumTitleShowsItsBeginning() {
  // Shown, so the album box's line edit has a real width and cursor to check.
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  harness_->ChooseAlbum("Второй");
  // The cursor at 0 makes the box show the start of the long title rather than its end.
  QCOMPARE(form.Album->lineEdit()->cursorPosition(), 0);
  // The title label shows the shortened title; its tooltip has the whole one.
  QCOMPARE(form.AlL2->text(), QString("Второй альбом с очень длинным ..."));
  QCOMPARE(form.AlL2->toolTip(), QString("Второй альбом с очень длинным названием"));
}

// The library written here replaces the standard one before Open, so "Хор" is the only artist and
// "Песни" its only album, and Open reaches them without any choice.
void SelectionFlowTest::TrackWithoutATextSaysSoInRussian() {
  // The album's track list names a text that the library does not hold.
  zelvo::test::WriteLibrary(harness_->LibraryFile(),
                            {{"version", "2.1\r\n"},
                             {"score", "1\r\n1\r\n1\r\n"},
                             {"Text/Хор/Песни/info", "Хор\r\nПесни\r\n1950\r\nnot_image\r\n"},
                             {"Text/Хор/Песни/list", "01. Пропавшая\r\n02. Есть\r\n"},
                             {"Text/Хор/Песни/02. Есть.zelvo", zelvo::test::TrackSource("Есть", "Слова: Б", "Строка")}},
                            zelvo::kDefaultTextKey);
  // Track 0 is "01. Пропавшая", listed in the album's list but with no .zelvo entry in the
  // library.
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->PickTrack(0);
  QCOMPARE(form.ViewText->toPlainText(), QString("Ошибка"));
  // The status path joins artist, the album title from the info file and the track with
  // backslashes after two leading spaces, and appends " (Ошибка)" for the missing text.
  QCOMPARE(form.StatusTrack->text(), QString("  Хор\\Песни\\01. Пропавшая (Ошибка)"));
}

// Row 1 is picked because row 0 of "Первый" is the separator "-- CD 1 --"; the status shows
// "Первый альбом", the title from the info file, not the folder name "Первый".
void SelectionFlowTest::TrackClicksShowPagesAndIgnoreTheSameTrack() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  QVERIFY(form.ViewText->toPlainText().contains("Первая строка утра"));
  QCOMPARE(form.StatusTrack->text(), QString("  Группа\\Первый альбом\\01. Утро"));
  QVERIFY(form.SaveFileBt->isEnabled());
  QVERIFY(form.SaveText_Menu->isEnabled());
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kTrackPage));
  QCOMPARE(harness_->State().CurrentTrackIndex, 1);

  // A second click on the same track does not load the page again.
  form.ViewText->Clear();
  harness_->PickTrack(1);
  QVERIFY(form.ViewText->toPlainText().isEmpty());

  // Moving to row 2 and back to row 1 reloads, so only a click on the track already shown is
  // skipped.
  harness_->PickTrack(2);
  QVERIFY(form.ViewText->toPlainText().contains("Первая строка вечера"));
  harness_->PickTrack(1);
  QVERIFY(form.ViewText->toPlainText().contains("Первая строка утра"));
}

void SelectionFlowTest::MouseClickOnATrackShowsIt() {
  // A mouse press makes the item current before it is selected: the page must still load.
  zelvo::TMainForm& form = harness_->Open();
  // The form must be shown and exposed so that visualItemRect gives a position the mouse click can
  // hit.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  harness_->ChooseArtist("Группа");
  // The centre of row 1, "01. Утро", in the viewport's coordinates, which is where mouseClick
  // sends the press.
  const QPoint onMorning = form.Track->visualItemRect(form.Track->item(1)).center();
  QTest::mouseClick(form.Track->viewport(), Qt::LeftButton, {}, onMorning);
  QVERIFY(form.ViewText->toPlainText().contains("Первая строка утра"));
  QCOMPARE(form.StatusTrack->text(), QString("  Группа\\Первый альбом\\01. Утро"));
  QVERIFY(form.SaveFileBt->isEnabled());
}

namespace {

// The list gets the focus back as when a window closed over it: not by the mouse, so the
// list makes its first row current.
void FocusComesBack(QWidget* list) {
  // ActiveWindowFocusReason stands for focus returning after another window closed; the event is
  // sent straight to the list so it is handled before the checks.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(list, &focusIn);
}

}  // namespace

// Three ways the current row of the track list changes without the user choosing a track; each
// must leave the artist page showing.
void SelectionFlowTest::OnlyTheUsersChoiceShowsATrack_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("the focus comes back to the list") << "focus";
  QTest::newRow("the program sets a row") << "program";
  QTest::newRow("the list is refilled while it has the focus") << "refill";
}

void SelectionFlowTest::OnlyTheUsersChoiceShowsATrack() {
  QFETCH(QString, way);
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  if (way == "focus") FocusComesBack(form.Track);
  // Setting the row from code must not count as a choice, unlike the keyboard moves in
  // KeyboardChoiceShowsATrack.
  if (way == "program") form.Track->setCurrentRow(1);
  if (way == "refill") {
    // Focus is given both before and after the list is refilled with the tracks of "Второй", so a
    // refill during focus and a focus return onto the new rows are both covered.
    FocusComesBack(form.Track);
    harness_->ChooseAlbum("Второй");
    FocusComesBack(form.Track);
    // Shift reaches the list's key handling without moving the row, so handling that loaded the
    // current row on any key press would show a track and fail the checks.
    QTest::keyClick(form.Track, Qt::Key_Shift);  // a key that moves nothing
  }
  // Every way ends as it began after ChooseArtist: empty status, artist page, no current track,
  // save disabled.
  QVERIFY(form.StatusTrack->text().isEmpty());
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kArtistPage));
  QCOMPARE(harness_->State().CurrentTrackIndex, -1);
  QVERIFY(!form.SaveFileBt->isEnabled());
}

// The focus return makes the separator in row 0 current without showing anything; the first Down
// moves to row 1, and a keyboard move counts as the user's choice.
void SelectionFlowTest::KeyboardChoiceShowsATrack() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  FocusComesBack(form.Track);  // "-- CD 1 --" current, nothing shown
  QTest::keyClick(form.Track, Qt::Key_Down);
  QCOMPARE(form.StatusTrack->text(), QString("  Группа\\Первый альбом\\01. Утро"));
  QCOMPARE(harness_->State().CurrentTrackIndex, 1);
  // The second Down moves to row 2, "02. Вечер", and loads its text.
  QTest::keyClick(form.Track, Qt::Key_Down);
  QVERIFY(form.ViewText->toPlainText().contains("Первая строка вечера"));
}

// Row 3 is the separator "-- CD 2 --": picking it after a track empties the view and disables both
// save commands, yet CurrentTrackIndex becomes 3, the separator's row, rather than -1.
void SelectionFlowTest::SeparatorLineClearsTheTextAndSaving() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(2);
  QVERIFY(!form.ViewText->toPlainText().isEmpty());
  harness_->PickTrack(3);  // "-- CD 2 --"
  QVERIFY(form.ViewText->toPlainText().isEmpty());
  QVERIFY(!form.SaveFileBt->isEnabled());
  QVERIFY(!form.SaveText_Menu->isEnabled());
  QCOMPARE(harness_->State().CurrentTrackIndex, 3);
}

void SelectionFlowTest::TypingAnUnknownArtistEmptiesTheLists() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  QLineEdit* edit = form.Artist->lineEdit();
  edit->selectAll();
  // Typing replaces the selected name; no artist matches "Nobody", so both lists empty and both
  // captions count 0.
  QTest::keyClicks(edit, "Nobody");
  // Lets the changes from typing be handled before the lists are checked.
  QCoreApplication::processEvents();
  QCOMPARE(form.Album->count(), 0);
  QCOMPARE(form.Track->count(), 0);
  QCOMPARE(form.AlbumGroup->title(), QString("Альбом (0):"));
  QCOMPARE(form.TrackGroup->title(), QString("Список текстов (0):"));

  // Typing the name back runs the flow at each change and finds the artist again.
  edit->selectAll();
  QTest::keyClicks(edit, "Solo");
  QCoreApplication::processEvents();
  // "Solo" has a single album, "Single", with a single text, "One".
  QCOMPARE(harness_->AlbumItems(), QStringList{"Single"});
  QCOMPARE(harness_->TrackItems(), QStringList{"One"});
}

void SelectionFlowTest::TypedBeginningCompletedByTheBoxShowsThatArtist() {
  // Shown, because the test relies on the box completing the typed beginning.
  zelvo::TMainForm& form = harness_->OpenShown();
  harness_->ChooseArtist("Группа");
  QLineEdit* edit = form.Artist->lineEdit();
  edit->selectAll();
  // "So" is completed to "Solo", the only one of the two artists of the standard library, "Группа"
  // and "Solo", that starts with those letters.
  QTest::keyClicks(edit, "So");
  QCoreApplication::processEvents();
  QCOMPARE(form.Artist->currentText(), QString("Solo"));
  QCOMPARE(harness_->AlbumItems(), QStringList{"Single"});
  QCOMPARE(harness_->TrackItems(), QStringList{"One"});
}

void SelectionFlowTest::ArtistInformationButton() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Solo");
  // "Solo" has no artist information, so the button reports it in one Information message.
  form.InfoArBt->click();
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  QCOMPARE(harness_->Messages().Messages[0].Title, QString("Информация"));
  QCOMPARE(harness_->Messages().Messages[0].Text, QString("Нет информации об этом исполнителе!"));
  QCOMPARE(harness_->Messages().Messages[0].Kind, MessageKind::Information);

  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  // For "Группа" the button shows the artist page without a new message, so the count stays at 1.
  form.InfoArBt->click();
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kArtistPage));
  QCOMPARE(harness_->State().CurrentTrackIndex, -1);
  // Clearing the current row is what lets the next PickTrack(1) count as a new choice instead of
  // the same track, which would be ignored.
  QCOMPARE(form.Track->currentRow(), -1);
  QVERIFY(!form.SaveFileBt->isEnabled());
  // The save button goes off while the text menu's save command stays enabled on the artist page.
  QVERIFY(form.SaveText_Menu->isEnabled());
  // The same track can be opened again at once.
  harness_->PickTrack(1);
  QCOMPARE(harness_->State().PageKind, static_cast<int>(zelvo::kTrackPage));
}

void SelectionFlowTest::StatisticsDialog() {
  zelvo::TMainForm& form = harness_->Open();
  // Triggering the menu action directly records the dialog as a message instead of blocking.
  form.Statistic_Menu->trigger();
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  const zelvo::test::RecordedMessage& message = harness_->Messages().Messages[0];
  QCOMPARE(message.Title, QString("Статистика"));
  // The counts cover the whole library, lines joined by CRLF: the 5 albums are the four of
  // "Группа" and the one of "Solo".
  QCOMPARE(message.Text, QString("Исполнителей: 2\r\nАльбомов: 5\r\nТекстов: 7"));
  QCOMPARE(message.Kind, MessageKind::Information);
}

void SelectionFlowTest::UpButtonTogglesTheLayout() {
  zelvo::TMainForm& form = harness_->OpenShown();
  // The designed rectangle is kept so the second click can be checked for a return to exactly the
  // same place.
  const QRect designed = form.TextGroup->geometry();
  QCOMPARE(designed.top(), 120);
  QCOMPARE(form.UpBt->toolTip(), QString("Вверх"));

  // Up stores its state in ProgramInfo.Up, hides the information group and raises the text group's
  // top from 120 to 8 while its bottom stays put; the tooltip flips to the opposite direction.
  form.UpBt->click();
  QVERIFY(harness_->State().ProgramInfo.Up);
  QVERIFY(!form.InfoGroup->isVisible());
  QCOMPARE(form.TextGroup->geometry().top(), 8);
  QCOMPARE(form.TextGroup->geometry().bottom(), designed.bottom());
  QCOMPARE(form.UpBt->toolTip(), QString("Вниз"));

  // A second click restores the designed geometry exactly and the original tooltip.
  form.UpBt->click();
  QVERIFY(form.InfoGroup->isVisible());
  QCOMPARE(form.TextGroup->geometry(), designed);
  QCOMPARE(form.UpBt->toolTip(), QString("Вверх"));
}

void SelectionFlowTest::StoredUpStartsWithTheTextAtTheTop() {
  // The flag stored before the window is made gives, on opening, the same layout as one click on
  // Up.
  harness_->StoreFlag("Up", true);
  zelvo::TMainForm& form = harness_->OpenShown();
  QCOMPARE(form.TextGroup->geometry().top(), 8);
  QVERIFY(!form.InfoGroup->isVisible());
  QCOMPARE(form.UpBt->toolTip(), QString("Вниз"));
}

void SelectionFlowTest::ResizingMovesTheAnchoredPanels() {
  zelvo::TMainForm& form = harness_->OpenShown();
  // 554x310 is the smallest size the window allows.
  QCOMPARE(form.minimumSize(), QSize(554, 310));
  const QRect info = form.InfoGroup->geometry();
  // Grows the window by 150x100; processEvents lets the resize and the new layout take effect
  // before measuring.
  form.resize(form.width() + 150, form.height() + 100);
  QCoreApplication::processEvents();
  const QWidget* client = form.centralWidget();
  // geometry().right() and bottom() are the last pixels inside the widget, hence the +1: the text
  // group's edges stay 9 pixels from the central widget's right and 6 from its bottom.
  QCOMPARE(form.TextGroup->geometry().right() + 1, client->width() - 9);
  QCOMPARE(form.TextGroup->geometry().bottom() + 1, client->height() - 6);
  QCOMPARE(form.TrackGroup->geometry().bottom(), form.TextGroup->geometry().bottom());
  // The track group stretches down to the text group's bottom but keeps its width of 193.
  QCOMPARE(form.TrackGroup->width(), 193);
  // The save button stays anchored 6 pixels above the track group's lower edge, in the group's own
  // coordinates.
  QCOMPARE(form.SaveFileBt->geometry().bottom() + 1, form.TrackGroup->height() - 6);
  QCOMPARE(form.InfoGroup->geometry(), info);
}

void SelectionFlowTest::EditMenuFollowsTheSelectionAndClipboard() {
  zelvo::TMainForm& form = harness_->Open();
  QLineEdit* edit = form.Artist->lineEdit();
  edit->deselect();
  QApplication::clipboard()->clear();
  // Edit_MenuPopup takes the widget the menu is for and sets each command's enabled state from
  // that widget's selection and the clipboard; with no selection and an empty clipboard all four
  // are off.
  form.Edit_MenuPopup(form.Artist);
  QVERIFY(!form.Cut_EditMenu->isEnabled());
  QVERIFY(!form.Copy_ArtistMenu->isEnabled());
  QVERIFY(!form.Delete_EditMenu->isEnabled());
  QVERIFY(!form.Paste_ArtistMenu->isEnabled());

  edit->selectAll();
  // With the whole name selected, cut and delete become available, and copy puts the box's text on
  // the clipboard.
  form.Edit_MenuPopup(form.Artist);
  QVERIFY(form.Cut_EditMenu->isEnabled());
  QVERIFY(form.Delete_EditMenu->isEnabled());
  form.Copy_ArtistMenu->trigger();
  QCOMPARE(QApplication::clipboard()->text(), form.Artist->currentText());

  // Pasting into the search field goes to that field, not to the artist box.
  form.Edit_MenuPopup(form.FindEd);
  // Paste is enabled now because the clipboard holds the artist name copied above.
  QVERIFY(form.Paste_ArtistMenu->isEnabled());
  form.Paste_ArtistMenu->trigger();
  QCOMPARE(form.FindEd->text(), form.Artist->currentText());
}

void SelectionFlowTest::TextMenuCopiesOnlyASelection() {
  zelvo::TMainForm& form = harness_->Open();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  // With a track shown but nothing selected, copy stays off.
  form.Text_MenuPopup();
  QVERIFY(!form.Copy_TextMenu->isEnabled());
  // Selecting all through the menu command makes copy available at the next popup.
  form.SelectAll_TextMenu->trigger();
  form.Text_MenuPopup();
  QVERIFY(form.Copy_TextMenu->isEnabled());
  form.Copy_TextMenu->trigger();
  QVERIFY(QApplication::clipboard()->text().contains("Первая строка утра"));
}

void SelectionFlowTest::LicenceLinkOpensTheLicenceWindow() {
  zelvo::TMainForm& form = harness_->Open();
  // The signal is emitted as the view emits it for a link of that name; ModalTitles records every
  // modal window opened, in order.
  emit form.ViewText->HotSpotClick("read_license");
  QCOMPARE(harness_->ModalTitles(), std::vector<QString>{"Лицензионное соглашение"});
  form.About_Menu->trigger();
  // The about window is recorded second, after the licence window.
  QCOMPARE(harness_->ModalTitles().size(), size_t{2});
  QCOMPARE(harness_->ModalTitles()[1], QString("О программе..."));
}

void SelectionFlowTest::LibraryCutShortWhileOpenIsReported() {
  harness_->Open();
  harness_->ChooseArtist("Группа");
  // Cutting the library to 16 bytes after it was opened makes the next track read fail, which must
  // be reported as one error instead of ending the run.
  std::filesystem::resize_file(harness_->LibraryFile(), 16);
  harness_->PickTrack(1);
  QCOMPARE(harness_->Messages().Messages.size(), size_t{1});
  QCOMPARE(harness_->Messages().Messages[0].Title, QString("Ошибка!"));
  QCOMPARE(harness_->Messages().Messages[0].Kind, MessageKind::Error);
}

QTEST_MAIN(SelectionFlowTest)
#include "selection_flow_test.moc"
