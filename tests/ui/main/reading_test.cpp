// Reading comfort in the main window: zoom by keys, wheel and menu within its limits, kept in
// the settings and shown in the status bar; the keys that move through texts, albums and
// artists; full screen; the find bar; the phrase of a phrase search shown in the text.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QWheelEvent>

#include "main_form_harness.h"
#include "platform/settings/settings_store.h"
#include "ui/app/full_screen_view.h"
#include "ui/app/keys_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/find_bar.h"
#include "ui/pages/view/text_view.h"
#include "ui/search/search_form.h"
#include "ui/search/search_result_model.h"

using zelvo::test::MainFormHarness;

namespace {

// Sends a vertical wheel turn straight to the viewport's centre. The angle is in eighths of a
// degree, so 120 is one notch, and a positive value turns away from the user.
void SendWheel(QWidget* viewport, int angle, Qt::KeyboardModifiers modifiers) {
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  // The pixel delta is empty, so only the angle counts, as with a plain mouse wheel without scroll
  // phases or inversion.
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

// The text the find bar's current place covers.
QString CurrentPlace(zelvo::TMainForm& form) {
  // Current() indexes Places(). A span holds begin and end offsets into the raw text, so
  // mid(begin, end - begin) gives the matched characters. The raw text keeps line separators,
  // which the phrase test relies on.
  const zelvo::search::TextSpan span = form.FindBar->Places().at(static_cast<std::size_t>(form.FindBar->Current()));
  return form.ViewText->document()->toRawText().mid(static_cast<qsizetype>(span.begin),
                                                     static_cast<qsizetype>(span.end - span.begin));
}

// The colour the view paints at the top of the first letter of a found place, where the
// background shows, not the letter (the page's background is white).
QColor PaintedOver(zelvo::TMainForm& form, int place) {
  const zelvo::search::TextSpan span = form.FindBar->Places().at(static_cast<std::size_t>(place));
  QTextCursor cursor(form.ViewText->document());
  // The caret rectangle at span.begin sits left of the first letter. Two pixels right of it and
  // one below its top lands on background above the glyph, where the mark's colour shows instead
  // of white.
  cursor.setPosition(static_cast<int>(span.begin));
  const QRect caret = form.ViewText->cursorRect(cursor);
  // grab() renders the viewport as it is painted now, so the marks must already be applied.
  const QImage shown = form.ViewText->viewport()->grab().toImage();
  return shown.pixelColor(caret.left() + 2, caret.top() + 1);
}

}  // namespace

// Each slot gets its own harness, with the standard library written by init() and everything
// destroyed by cleanup(), so no settings or windows carry over between tests.
class ReadingTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void ZoomKeysStepWithinTheLimits();
  void CtrlWheelZoomsAndPlainWheelScrolls();
  void ZoomIsKeptInTheSettings();
  void TrackKeysSkipDividersAndGoOnIntoTheNextAlbum();
  void AlbumArtistAndFocusKeys();
  void FullScreenShowsTheTextAloneAndComesBack();
  void FindBarCountsAndGoesRound();
  void FindBarTakesItsRoomBelowTheTextAndFitsANarrowView();
  void PhraseSearchShowsThePhraseInTheText();
  void KeysWindowListsEveryMenuKey();

 private:
  zelvo::TMainForm& OpenActive();
  void Press(QWidget* target, const char* keys);

  std::unique_ptr<MainFormHarness> harness_;
};

void ReadingTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
}

// Resetting the harness destroys the window first and the temporary folder last, because the
// harness declares its members in the opposite order.
void ReadingTest::cleanup() { harness_.reset(); }

zelvo::TMainForm& ReadingTest::OpenActive() {
  // QTest key presses reach the focus widget of the active window, so the window is activated
  // before any Press.
  zelvo::TMainForm& form = harness_->OpenShown();
  form.activateWindow();
  // QVERIFY returns from the function it appears in; the lambda lets it run inside a function that
  // returns a reference, and the form is returned even if the wait failed.
  [&] { QVERIFY(QTest::qWaitForWindowActive(&form)); }();
  return form;
}

// The keys as a person types them, into whatever has the focus in `target`'s window.
void ReadingTest::Press(QWidget* target, const char* keys) {
  // The string is parsed in QKeySequence's portable format, so "Ctrl+PgDown" and "Ctrl++" become
  // real combinations, which keySequence then presses one by one.
  const QKeySequence sequence(keys);
  QTest::keySequence(target, sequence);
}

void ReadingTest::ZoomKeysStepWithinTheLimits() {
  zelvo::TMainForm& form = OpenActive();
  QVERIFY(!form.StatusZoom->isVisible());
  // The status zoom label stays hidden at 100 and shows at any other zoom.
  Press(form.ViewText, "Ctrl++");
  QCOMPARE(form.ViewText->Zoom(), 110);
  QVERIFY(form.StatusZoom->isVisible());
  QCOMPARE(form.StatusZoom->text(), QString("Масштаб: 110 %"));
  Press(form.ViewText, "Ctrl+=");  // the same key without Shift
  QCOMPARE(form.ViewText->Zoom(), 125);
  Press(form.ViewText, "Ctrl+0");
  QCOMPARE(form.ViewText->Zoom(), 100);
  QVERIFY(!form.StatusZoom->isVisible());
  // Ten presses are more than the steps from 100 down to 50, so the last ones hit the lower limit
  // and change nothing.
  for (int i = 0; i < 10; ++i) Press(form.ViewText, "Ctrl+-");
  QCOMPARE(form.ViewText->Zoom(), 50);
  QVERIFY(!form.ZoomOut_Menu->isEnabled());
  form.ZoomIn_Menu->trigger();
  // From 50 the next step is 67; from 100 the steps are 110 and then 125, so the steps are not a
  // fixed number of percent.
  QCOMPARE(form.ViewText->Zoom(), 67);
  // Twenty steps go past 400; once it is reached, further steps change nothing and the menu item
  // is disabled.
  for (int i = 0; i < 20; ++i) form.ZoomIn_Menu->trigger();
  QCOMPARE(form.ViewText->Zoom(), 400);
  QCOMPARE(form.StatusZoom->text(), QString("Масштаб: 400 %"));
  QVERIFY(!form.ZoomIn_Menu->isEnabled());
}

void ReadingTest::CtrlWheelZoomsAndPlainWheelScrolls() {
  zelvo::TMainForm& form = OpenActive();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  const qreal normalHeight = form.ViewText->document()->size().height();
  // One notch without Ctrl scrolls the page and leaves the zoom at 100.
  SendWheel(form.ViewText->viewport(), 120, Qt::NoModifier);
  QCOMPARE(form.ViewText->Zoom(), 100);
  // Two notches with Ctrl give two steps: 100 to 110 to 125.
  SendWheel(form.ViewText->viewport(), 240, Qt::ControlModifier);
  QCOMPARE(form.ViewText->Zoom(), 125);
  // A touchpad's small turns add up to a notch.
  SendWheel(form.ViewText->viewport(), -60, Qt::ControlModifier);
  // -60 is half a notch, so the first one changes nothing; the second completes a notch and steps
  // back down to 110.
  QCOMPARE(form.ViewText->Zoom(), 125);
  SendWheel(form.ViewText->viewport(), -60, Qt::ControlModifier);
  QCOMPARE(form.ViewText->Zoom(), 110);
  form.ZoomReset_Menu->trigger();
  for (int i = 0; i < 4; ++i) form.ZoomIn_Menu->trigger();
  // From the reset value of 100, four steps go 110, 125, 150, 175.
  QCOMPARE(form.ViewText->Zoom(), 175);
  // The page is laid out larger, and a page shown now keeps the zoom.
  const qreal zoomedHeight = form.ViewText->document()->size().height();
  // At 175 the document should be close to 1.75 times its normal height, so 1.5 allows for
  // rounding in the layout.
  QVERIFY2(zoomedHeight > normalHeight * 1.5, qPrintable(QString("%1 / %2").arg(zoomedHeight).arg(normalHeight)));
  // A newly picked track is laid out at the current zoom, not back at 100.
  harness_->PickTrack(2);
  QVERIFY(form.ViewText->document()->size().height() > normalHeight * 1.5);
}

void ReadingTest::ZoomIsKeptInTheSettings() {
  zelvo::TMainForm& form = harness_->OpenShown();
  form.SetZoom(150);
  // Closing the window writes the zoom to the settings store under "Font" / "Zoom". The next
  // window, opened in the same harness, reads it from there.
  form.close();
  QCOMPARE(zelvo::ReadSettingInt(harness_->Settings(), "Font", "Zoom"), 150);
  zelvo::TMainForm& again = harness_->OpenShown();
  QCOMPARE(again.ViewText->Zoom(), 150);
  QCOMPARE(again.StatusZoom->text(), QString("Масштаб: 150 %"));
  // 150 is not 100, so the status label is visible from the start.
  QVERIFY(again.StatusZoom->isVisible());
}

void ReadingTest::TrackKeysSkipDividersAndGoOnIntoTheNextAlbum() {
  zelvo::TMainForm& form = OpenActive();
  harness_->ChooseArtist("Группа");
  QCOMPARE(form.Album->currentText(), QString("Первый"));
  const auto shown = [&form] { return form.Track->currentItem() ? form.Track->currentItem()->text() : QString(); };
  // With no track chosen, the first Ctrl+PgDown lands on the first real track of "Первый".
  Press(form.ViewText, "Ctrl+PgDown");
  QCOMPARE(shown(), QString("01. Утро"));  // the divider "-- CD 1 --" passed over
  QVERIFY(form.StatusTrack->text().endsWith("01. Утро"));
  Press(form.ViewText, "Ctrl+PgDown");
  Press(form.ViewText, "Ctrl+PgDown");
  QCOMPARE(shown(), QString("03. Ночь"));
  // Past "Первый"'s last track, the key goes on into "Второй" and selects its first row.
  Press(form.ViewText, "Ctrl+PgDown");
  QCOMPARE(form.Album->currentText(), QString("Второй"));
  QCOMPARE(form.Track->currentRow(), 0);
  QVERIFY(form.StatusTrack->text().endsWith(shown()));
  // Going back from an album's first track returns to the previous album's last track.
  Press(form.ViewText, "Ctrl+PgUp");
  QCOMPARE(form.Album->currentText(), QString("Первый"));
  QCOMPARE(shown(), QString("03. Ночь"));
  Press(form.ViewText, "Ctrl+PgUp");
  QCOMPARE(shown(), QString("02. Вечер"));
}

void ReadingTest::AlbumArtistAndFocusKeys() {
  zelvo::TMainForm& form = OpenActive();
  harness_->ChooseArtist("Группа");
  const QStringList albums = harness_->AlbumItems();
  // Ctrl+Shift+PgDown steps to the next album, which holds two tracks.
  Press(form.ViewText, "Ctrl+Shift+PgDown");
  QCOMPARE(form.Album->currentText(), albums[1]);
  QCOMPARE(harness_->TrackItems().size(), 2);
  Press(form.ViewText, "Ctrl+Shift+PgUp");
  // At the first album a further step back must leave the album unchanged.
  Press(form.ViewText, "Ctrl+Shift+PgUp");  // no album before the first
  QCOMPARE(form.Album->currentText(), albums[0]);

  const QStringList artists = harness_->ArtistItems();
  const int group = static_cast<int>(artists.indexOf("Группа"));
  // The expected artist is index 1 when "Группа" is first and index 0 otherwise; one step of
  // Alt+PgUp reaches index 0 only from index 1.
  const int other = group == 0 ? 1 : 0;
  Press(form.ViewText, other > group ? "Alt+PgDown" : "Alt+PgUp");
  QCOMPARE(form.Artist->currentText(), artists[other]);
  // Changing the artist selects that artist's first album.
  QCOMPARE(form.Album->currentText(), harness_->AlbumItems().first());

  form.ViewText->setFocus();
  Press(form.ViewText, "Ctrl+L");
  // The artist box is editable, so Ctrl+L may put the focus on its line edit instead of the box
  // itself; either way its whole text is selected.
  QVERIFY(form.Artist->hasFocus() || form.Artist->lineEdit()->hasFocus());
  QCOMPARE(form.Artist->lineEdit()->selectedText(), form.Artist->currentText());
}

void ReadingTest::FullScreenShowsTheTextAloneAndComesBack() {
  zelvo::TMainForm& form = OpenActive();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);
  // F11 moves the text view itself into the full-screen window, so the view's window() changes
  // instead of a copy being shown.
  Press(form.ViewText, "F11");
  QVERIFY(form.FullScreen->isVisible());
  QVERIFY(form.FullScreen->windowState() & Qt::WindowFullScreen);
  QCOMPARE(form.ViewText->window(), form.FullScreen);
  QCOMPARE(form.FullScreen->TitleLabel->text(), QString("Группа - 01. Утро"));
  // The keys below go to the active window, which is now the full-screen one.
  QVERIFY(QTest::qWaitForWindowActive(form.FullScreen));
  // The track keys and the zoom work there too.
  Press(form.ViewText, "Ctrl+PgDown");
  QCOMPARE(form.Track->currentItem()->text(), QString("02. Вечер"));
  QCOMPARE(form.FullScreen->TitleLabel->text(), QString("Группа - 02. Вечер"));
  // A lyrics screen: the title above a column of text in the middle, at a zoom of its own.
  QCOMPARE(form.ViewText->Zoom(), 150);
  // Layout happens after showing, hence QTRY. The column is 60% of the screen width, truncated:
  // 1920 gives 1152.
  QTRY_COMPARE(form.ViewText->width(), static_cast<int>(form.FullScreen->width() * 0.6));
  const QRect column = form.ViewText->geometry();
  // The column is centred to within a pixel, which allows for odd widths.
  QVERIFY(qAbs(column.center().x() - form.FullScreen->rect().center().x()) <= 1);
  QVERIFY(form.FullScreen->TitleLabel->geometry().bottom() < column.top());
  Press(form.ViewText, "Ctrl++");
  QCOMPARE(form.ViewText->Zoom(), 175);
  // A zoom change in full screen goes only to FullScreenZoom; TextZoom stays 100.
  QCOMPARE(harness_->State().FullScreenZoom, 175);
  QCOMPARE(harness_->State().TextZoom, 100);
  // Escape leaves full screen and gives the view back to TextGroup at the window's zoom.
  QTest::keyClick(form.ViewText, Qt::Key_Escape);
  QCOMPARE(form.ViewText->Zoom(), 100);
  QVERIFY(!form.FullScreen->isVisible());
  QCOMPARE(form.ViewText->window(), &form);
  QCOMPARE(form.ViewText->parentWidget(), static_cast<QWidget*>(form.TextGroup));
  QVERIFY(form.ViewText->isVisible());
  // The width check shows the group's layout took the view back, not merely its parent.
  QCOMPARE(form.ViewText->width(), form.TextGroup->width() - 16);

  form.FullScreen_Menu->trigger();
  QCOMPARE(form.ViewText->window(), form.FullScreen);
  form.FullScreen_Menu->trigger();  // F11 again
  QCOMPARE(form.ViewText->window(), &form);
}

void ReadingTest::FindBarCountsAndGoesRound() {
  zelvo::TMainForm& form = OpenActive();
  harness_->ChooseArtist("Группа");
  harness_->PickTrack(1);  // "Утро": title "Утро", verse "Первая строка утра"
  QVERIFY(!form.FindBar->isVisible());
  Press(form.ViewText, "Ctrl+F");
  QVERIFY(form.FindBar->isVisible());
  QVERIFY(form.FindBar->FindText->hasFocus());
  // The letters are sent one at a time as text without a key code, as typing would be, so the bar
  // searches as the text grows. With case off, "утр" matches "Утро" and "утра".
  for (const QChar letter : QString("утр")) {
    QTest::sendKeyEvent(QTest::Click, form.FindBar->FindText, Qt::Key_unknown, QString(letter), Qt::NoModifier);
  }
  // The count updates after the typing, hence QTRY. It reads "current из total".
  QTRY_COMPARE(form.FindBar->CountLabel->text(), QString("1 из 2"));
  QCOMPARE(CurrentPlace(form), QString("Утр"));
  QCOMPARE(form.ViewText->Marks().Places().size(), size_t{2});
  // The current place is painted in kCurrentColour and the others in kPlaceColour.
  QCOMPARE(PaintedOver(form, 0), zelvo::ui::FoundMarks::kCurrentColour);
  // Return steps forward and wraps from the last place to the first; Shift+Return, F3 and Shift+F3
  // step in the same ring.
  QTest::keyClick(form.FindBar->FindText, Qt::Key_Return);
  QCOMPARE(form.FindBar->CountLabel->text(), QString("2 из 2"));
  QCOMPARE(CurrentPlace(form), QString("утр"));
  QCOMPARE(PaintedOver(form, 0), zelvo::ui::FoundMarks::kPlaceColour);
  QCOMPARE(PaintedOver(form, 1), zelvo::ui::FoundMarks::kCurrentColour);
  QTest::keyClick(form.FindBar->FindText, Qt::Key_Return);
  QCOMPARE(form.FindBar->CountLabel->text(), QString("1 из 2"));
  QTest::keyClick(form.FindBar->FindText, Qt::Key_Return, Qt::ShiftModifier);
  QCOMPARE(form.FindBar->CountLabel->text(), QString("2 из 2"));
  Press(form.FindBar->FindText, "F3");
  QCOMPARE(form.FindBar->CountLabel->text(), QString("1 из 2"));
  Press(form.FindBar->FindText, "Shift+F3");
  QCOMPARE(form.FindBar->CountLabel->text(), QString("2 из 2"));

  // Case only when asked; another page is searched again.
  form.FindBar->CaseBox->setChecked(true);
  // With case on, only the lower-case "утра" still matches.
  QTRY_COMPARE(form.FindBar->CountLabel->text(), QString("1 из 1"));
  // "Вечер" has no match; the bar searches the new page on its own and clears the marks.
  harness_->PickTrack(2);  // "Вечер"
  QTRY_COMPARE(form.FindBar->CountLabel->text(), QString("Не найдено"));
  QVERIFY(form.ViewText->Marks().Places().empty());

  // Escape in the box closes the bar and clears the marks without opening full screen.
  QTest::keyClick(form.FindBar->FindText, Qt::Key_Escape);
  QVERIFY(!form.FindBar->isVisible());
  QVERIFY(form.ViewText->Marks().Places().empty());
  QVERIFY(!form.FullScreen->isVisible());
}

// The last line of a long text stays readable above the bar; in the window's first width
// (and in its narrowest) the box keeps room for a phrase and the count is not cut.
void ReadingTest::FindBarTakesItsRoomBelowTheTextAndFitsANarrowView() {
  zelvo::TMainForm& form = OpenActive();
  QStringList lines;
  // 81 lines are more than the view holds, so it scrolls.
  for (int line = 1; line <= 80; ++line) lines << QString("Строка %1").arg(line);
  lines << "Последняя строка";
  // Checked at the window's first size and again at its minimum size.
  for (const QSize size : {form.size(), form.minimumSize()}) {
    form.resize(size);
    form.ViewText->ShowPlainText(lines.join('\n'));
    Press(form.ViewText, "Ctrl+F");
    // A phrase missing from the text, so the count label holds "Не найдено", whose width is
    // checked below.
    form.FindBar->FindText->setText("нет такого");
    QTRY_COMPARE(form.FindBar->CountLabel->text(), QString("Не найдено"));
    QScrollBar* bar = form.ViewText->verticalScrollBar();
    // At the bottom of the scroll, the last line must end above the bar's top edge, both in view
    // coordinates, so the bar takes room from the text instead of covering it.
    bar->setValue(bar->maximum());
    // Lets the scroll and layout take effect before positions are read.
    QCoreApplication::processEvents();
    QTextCursor end(form.ViewText->document());
    end.movePosition(QTextCursor::End);
    const QRect lastLine = form.ViewText->cursorRect(end);
    const QPoint barTop = form.FindBar->mapTo(form.ViewText, QPoint(0, 0));
    const QPoint lineBottom = form.ViewText->viewport()->mapTo(form.ViewText, lastLine.bottomLeft());
    QVERIFY2(lineBottom.y() < barTop.y(), qPrintable(QString("%1 below %2").arg(lineBottom.y()).arg(barTop.y())));
    QVERIFY(form.FindBar->geometry().bottom() < form.ViewText->height());
    const QFontMetrics metrics = form.FindBar->FindText->fontMetrics();
    // At least ten "x" widths of room for a phrase.
    QVERIFY(form.FindBar->FindText->width() >= metrics.horizontalAdvance("x") * 10);
    QVERIFY(form.FindBar->CountLabel->width() >= form.FindBar->CountLabel->fontMetrics().horizontalAdvance("Не найдено"));
    // Every direct child must lie inside the bar; a failure names the child by objectName.
    for (QWidget* control : form.FindBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QVERIFY2(form.FindBar->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    // The bar is closed so that the next size opens it afresh with Ctrl+F.
    form.FindBar->Close();
  }
}

void ReadingTest::PhraseSearchShowsThePhraseInTheText() {
  // The standard library is swapped for the demo library, which holds the searched poem.
  std::filesystem::remove(harness_->LibraryFile());
  std::filesystem::copy_file(ZELVO_DEMO_LIBRARY_FILE, harness_->LibraryFile());
  zelvo::TMainForm& form = harness_->OpenShown();
  // The script runs for every modal window and ignores any that is not the search window.
  harness_->SetModalScript([](QDialog& dialog) {
    auto* search = qobject_cast<zelvo::TSearchForm*>(&dialog);
    if (search == nullptr) return;
    search->FindEd_2->setPlainText("аптека бессмысленный");
    search->FindBtClick();
    // The search runs in the background; the script waits up to 20 seconds for it to finish before
    // checking the single result.
    QTRY_VERIFY_WITH_TIMEOUT(!search->Searching(), 20000);
    QCOMPARE(search->Results().rowCount(), 1);
    // Once the row is selected and the dialog closes, the main window shows the found track and
    // puts the phrase into the find bar.
    search->ResultList->selectRow(0);
  });
  form.SearchPhrase_Menu->trigger();
  QVERIFY(form.Track->currentItem() != nullptr);
  QCOMPARE(form.Track->currentItem()->text(), QString("03. Ночь, улица, фонарь, аптека"));
  QVERIFY(form.FindBar->isVisible());
  QCOMPARE(form.FindBar->FindText->text(), QString("аптека бессмысленный"));
  QCOMPARE(form.FindBar->CountLabel->text(), QString("1 из 1"));
  // The whole span across the comma and the line break of the displayed page.
  const QString place = QString("аптека,") + QChar(QChar::LineSeparator) + "Бессмысленный";
  QCOMPARE(CurrentPlace(form), place);
  const zelvo::ui::FoundMarks& marks = form.ViewText->Marks();
  QCOMPARE(marks.Places().size(), size_t{1});
  QCOMPARE(marks.Current(), 0);
  // The view's marks and the find bar's places hold the same span.
  QVERIFY(marks.Places().front() == form.FindBar->Places().front());

  // Only when ZELVO_SCREENSHOT names a file is a picture saved, taken one zoom step up.
  if (const QByteArray shot = qgetenv("ZELVO_SCREENSHOT"); !shot.isEmpty()) {
    form.ZoomIn_Menu->trigger();
    QCoreApplication::processEvents();
    QVERIFY(form.grab().save(QString::fromLocal8Bit(shot)));
  }

  // Esc closes the bar wherever the focus was left when the search window closed.
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  // After the search window closes, the focus is somewhere in the main window other than the find
  // box, and Escape sent there must still close the bar.
  QWidget* focused = QApplication::focusWidget();
  QVERIFY(focused != nullptr && focused != form.FindBar->FindText);
  QTest::keyClick(focused, Qt::Key_Escape);
  QVERIFY(!form.FindBar->isVisible());
}

void ReadingTest::KeysWindowListsEveryMenuKey() {
  zelvo::TMainForm& form = harness_->OpenShown();
  QStringList listed;
  harness_->SetModalScript([&listed](QDialog& dialog) {
    auto* keys = qobject_cast<zelvo::TKeysForm*>(&dialog);
    QVERIFY(keys != nullptr);
    // The first column of each top-level row is collected; each entry holds a key as the window
    // writes it.
    for (int row = 0; row < keys->KeyList->topLevelItemCount(); ++row) listed << keys->KeyList->topLevelItem(row)->text(0);
  });
  form.Keys_Menu->trigger();
  QCOMPARE(harness_->ModalTitles().back(), QString("Клавиши"));
  // For each menu-bar menu, every item with a shortcut must appear in the list as
  // QKeySequence::NativeText writes it, such as "Ctrl+P".
  for (QAction* menu : form.menuBar()->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      if (item->shortcut().isEmpty()) continue;
      QVERIFY2(listed.join(", ").contains(item->shortcut().toString(QKeySequence::NativeText)), qPrintable(item->text()));
    }
  }
  // A fixed set of keys must also appear, written exactly as here, whether or not a menu item
  // carries them.
  for (const char* key : {"Ctrl+S", "Ctrl+F", "F3", "F11", "Ctrl+PgDown", "Alt+PgUp", "Ctrl+L", "Ctrl+C", "Esc"}) {
    QVERIFY2(listed.join(", ").contains(key), key);
  }
  // Each command of the menu "Вид" shows its keys (a submenu, "Недавние тексты", is no command).
  const QMenu* view = form.findChild<QMenu*>("View_Menu");
  QVERIFY(view != nullptr);
  for (const QAction* item : view->actions()) {
    // Separators and submenus pass; any other item without a shortcut fails, and the failure names
    // its text.
    QVERIFY2(item->isSeparator() || item->menu() != nullptr || !item->shortcut().isEmpty(), qPrintable(item->text()));
  }
}

// QTEST_MAIN builds the application and runs every private slot, with init before each and cleanup
// after.
QTEST_MAIN(ReadingTest)
#include "reading_test.moc"
