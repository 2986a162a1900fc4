// The artist list opened from the main window on a library of names of every kind: the
// letter and typed filters, the count lines, selecting an artist, hiding and restoring
// artists through the catalogue, the main window's boxes and the hidden-list file.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/app/constants.h"
#include "core/text/cp1251.h"
#include "main_form_harness.h"
#include "support/file_bytes.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/windows/artist_table_model.h"
#include "ui/windows/hidden_form.h"
#include "ui/windows/link_label.h"
#include "ui/windows/list_artists_form.h"

using zelvo::TListArtistsForm;
using zelvo::test::FixtureEntry;
using zelvo::test::MainFormHarness;

namespace {

using Script = std::function<void(TListArtistsForm&)>;

// Opens the artist list through the main window's button on the 19-artist library that
// NamesLibrary builds. The tests check filtering, the count lines, selection, hiding and
// restoring, the menus and the remembered placement. RunArtistList installs a modal script on the
// harness, so each test's lambda runs inside the open TListArtistsForm while it is modal; the
// script is removed once the button's click returns. The helpers read the table's rows through the
// model, find letter labels by caption, type any character as raw key events and select rows by
// name. init gives each test a fresh harness and library and resets the run-wide artist-list
// placement.
struct Artist {
  const char* Name;
  int Texts;
};

// Names beginning with signs, digits, Latin and Cyrillic letters, ё and Ё; 19 artists
// with 40 texts in all. "Ария" has a page and two albums.
const Artist kArtists[] = {
    {"!!!", 1},         {"(Hed) P.E.", 2},  {"[Sign]", 1},    {"2Pac", 3},     {"50 Cent", 2},
    {"ABBA", 4},        {"Bravo", 1},       {"the xx", 2},    {"THE Band", 1}, {"The Beatles", 5},
    {"Theory", 1},      {"Ария", 3},        {"БИ-2", 2},      {"бумбокс", 4},  {"Ёлка", 1},
    {"ёжик", 2},        {"Елена", 1},       {"Яблоко", 3},    {"Zed", 1},
};

// Starts with a version entry and a score entry, then gives each artist one album, "Альбом", with
// an info entry and as many tracks as Texts. Across kArtists the Texts values add up to 40.
std::vector<FixtureEntry> NamesLibrary() {
  std::vector<FixtureEntry> entries = {{"version", "2.1\r\n"}, {"score", "19\r\n20\r\n40\r\n"}};
  for (const Artist& artist : kArtists) {
    const std::string folder = std::string("Text/") + artist.Name + "/";
    // Each album's info holds the artist's name, the album name and the year on separate
    // CRLF-ended lines, followed by not_image.
    entries.push_back({folder + "Альбом/info", std::string(artist.Name) + "\r\nАльбом\r\n2001\r\nnot_image\r\n"});
    for (int i = 1; i <= artist.Texts; ++i) {
      entries.push_back({folder + "Альбом/Песня " + std::to_string(i) + ".zelvo",
                         zelvo::test::TrackSource("Песня", "Слова: А", "Строка")});
    }
  }
  // These are added after the loop. They give Ария an artist-level page and a second album,
  // "Второй", that has no tracks, so the total stays at 40 texts.
  entries.push_back({"Text/Ария/info", "<p class=\"heading\">Об Арии</p>\r\n"});
  entries.push_back({"Text/Ария/Второй/info", "Ария\r\nВторой\r\n2005\r\nnot_image\r\n"});
  return entries;
}

QStringList Rows(const TListArtistsForm& artists) {
  QStringList names;
  // Names are read through the model's ArtistAt, so they come back in the table's shown order.
  for (int row = 0; row < artists.Artists->rowCount(); ++row) names << artists.Artists->ArtistAt(row);
  return names;
}

// Sorting both sides makes a comparison ignore the table's order.
QStringList Sorted(QStringList names) {
  names.sort();
  return names;
}

zelvo::LinkLabel* LetterLabel(const TListArtistsForm& artists, const QString& caption) {
  for (zelvo::LinkLabel* label : artists.LetterLabels) {
    // Returns null when no label has that caption; LettersAndTypedTextFilterTheTable checks for
    // null before clicking.
    if (label->Caption() == caption) return label;
  }
  return nullptr;
}

// Key presses that carry any character, not only the ASCII ones QTest::keyClicks takes.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    // Key_unknown with the text set carries the character itself, so Cyrillic letters, ё and
    // characters such as 漢 all reach the line edit.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

void SelectRow(TListArtistsForm& artists, const QString& name) {
  const int row = Rows(artists).indexOf(name);
  // QVERIFY2 returns from this helper only, so the calling test keeps running after a failed
  // lookup.
  QVERIFY2(row >= 0, qPrintable(name));
  artists.List->selectRow(row);
}

std::filesystem::path HiddenListFile(const MainFormHarness& harness) {
  return harness.Folder() / "config" / "hiddenlist.txt";
}

}  // namespace

class ListArtistsFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void OpensWithEveryVisibleArtist();
  void LettersAndTypedTextFilterTheTable_data();
  void LettersAndTypedTextFilterTheTable();
  void LettersTurnBlueUnderTheMouse();
  void SelectingARowShowsTheArtistInTheMainWindow();
  void ClosingTheListShowsNoTrack_data();
  void ClosingTheListShowsNoTrack();
  void HideAndRestoreRoundTrip();
  void HiddenArtistsStayHiddenAtTheNextStart();
  void FailedSaveOfTheHiddenListIsReported();
  void ClosingTheHiddenWindowWithoutRestoringChangesNothing();
  void MenusFollowTheSelection();
  void ReopeningRestoresPlaceAndScrollWithAnEmptyFilter();
  void EscapeInTheTableCloses();

 private:
  // Opens the artist list from the main window's button, runs `script` in it.
  void RunArtistList(const Script& script);
  std::unique_ptr<MainFormHarness> harness_;
  zelvo::ArtistListPlacement placement_;
};

void ListArtistsFormTest::init() {
  harness_ = std::make_unique<MainFormHarness>();
  zelvo::test::WriteLibrary(harness_->LibraryFile(), NamesLibrary(), zelvo::kDefaultTextKey);
  // The artist list's placement lasts for the whole run, so it is reset here to stop one test's
  // position and scroll from reaching the next.
  zelvo::RunArtistListPlacement() = {};
}

void ListArtistsFormTest::cleanup() { harness_.reset(); }

void ListArtistsFormTest::RunArtistList(const Script& script) {
  // The script is captured by reference; this works because click() runs the modal dialog and
  // returns only after it closes. The script is then cleared so later dialogs are not driven by
  // it.
  harness_->SetModalScript([&script](QDialog& dialog) {
    auto* artists = qobject_cast<TListArtistsForm*>(&dialog);
    QVERIFY(artists != nullptr);
    script(*artists);
  });
  QVERIFY(harness_->Form().ListArBt->isEnabled());
  harness_->Form().ListArBt->click();
  harness_->SetModalScript({});
}

void ListArtistsFormTest::OpensWithEveryVisibleArtist() {
  harness_->Open();
  RunArtistList([](TListArtistsForm& artists) {
    QCOMPARE(artists.windowTitle(), QString("Список исполнителей"));
    // With nothing hidden, all 19 artists and 40 texts are counted as "shown / total", and the
    // hidden-artists button is off.
    QCOMPARE(artists.Artists->rowCount(), 19);
    QCOMPARE(artists.Label1->text(), QString("Исполнителей: 19 / 19"));
    QCOMPARE(artists.Label2->text(), QString("Текстов: 40 / 40"));
    QVERIFY(!artists.HiddenBt->isEnabled());
    const QModelIndex first = artists.Artists->index(0, zelvo::ArtistTableModel::kNumberColumn);
    QCOMPARE(first.data().toString(), QString("1"));
    // Odd rows on a light blue, even ones on white.
    QCOMPARE(first.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(artists.Artists->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 245, 255));
  });
}

void ListArtistsFormTest::LettersAndTypedTextFilterTheTable_data() {
  QTest::addColumn<QString>("letter");  // clicked on the letter panel
  QTest::addColumn<QString>("typed");   // typed into the filter afterwards
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("countLines");

  // countLines joins the two count labels with "|". 2Pac and 50 Cent hold 3 and 2 texts, which
  // gives 5 of 40.
  QTest::newRow("0-9: every name with a digit first, though signs sort before")
      << "0-9" << "" << QStringList{"2Pac", "50 Cent"} << "Исполнителей: 2 / 19|Текстов: 5 / 40";
  QTest::newRow("a Cyrillic letter in both cases") << "Б" << "" << QStringList{"БИ-2", "бумбокс"}
                                                   << "Исполнителей: 2 / 19|Текстов: 6 / 40";
  QTest::newRow("a Latin letter") << "A" << "" << QStringList{"ABBA"} << "Исполнителей: 1 / 19|Текстов: 4 / 40";
  QTest::newRow("Е does not list Ё") << "Е" << "" << QStringList{"Елена"} << "Исполнителей: 1 / 19|Текстов: 1 / 40";
  QTest::newRow("all after a letter") << "Все" << "" << QStringList{} << "Исполнителей: 19 / 19|Текстов: 40 / 40";
  // All four names begin with "the" in some case; their texts are 2 + 1 + 5 + 1 = 9.
  QTest::newRow("typed letters in any case")
      << "" << "the" << QStringList{"the xx", "THE Band", "The Beatles", "Theory"}
      << "Исполнителей: 4 / 19|Текстов: 9 / 40";
  // The letter T followed by the typed "he " drops Theory because of the space, leaving 2 + 1 + 5
  // = 8 texts.
  QTest::newRow("typed beyond a letter") << "T" << "he " << QStringList{"the xx", "THE Band", "The Beatles"}
                                         << "Исполнителей: 3 / 19|Текстов: 8 / 40";
  QTest::newRow("typed ё: its case matters") << "" << "ё" << QStringList{"ёжик"}
                                             << "Исполнителей: 1 / 19|Текстов: 2 / 40";
  QTest::newRow("typed Ё") << "" << "Ё" << QStringList{"Ёлка"} << "Исполнителей: 1 / 19|Текстов: 1 / 40";
  QTest::newRow("typed sign") << "" << "(" << QStringList{"(Hed) P.E."} << "Исполнителей: 1 / 19|Текстов: 2 / 40";
  QTest::newRow("typed digits") << "" << "50" << QStringList{"50 Cent"} << "Исполнителей: 1 / 19|Текстов: 2 / 40";
  QTest::newRow("typed 0-9 acts as the label") << "" << "0-9" << QStringList{"2Pac", "50 Cent"}
                                               << "Исполнителей: 2 / 19|Текстов: 5 / 40";
  // A character that is not held in any name matches nothing: 0 of 19 artists and 0 of 40 texts.
  QTest::newRow("typed character no name can hold") << "" << "漢" << QStringList{}
                                                     << "Исполнителей: 0 / 19|Текстов: 0 / 40";
}

void ListArtistsFormTest::LettersAndTypedTextFilterTheTable() {
  QFETCH(QString, letter);
  QFETCH(QString, typed);
  QFETCH(QStringList, names);
  QFETCH(QString, countLines);
  harness_->Open();
  RunArtistList([&](TListArtistsForm& artists) {
    // For "Все", a letter is chosen first. Clicking Все must then clear the field and bring back
    // all 19 rows, and those rows become the expected names.
    if (letter == "Все") LetterLabel(artists, "Б")->clicked();
    if (!letter.isEmpty()) {
      zelvo::LinkLabel* label = LetterLabel(artists, letter);
      QVERIFY(label != nullptr);
      QTest::mouseClick(label, Qt::LeftButton);
    }
    // When typed is empty, no key events are sent.
    TypeText(artists.FindEdit, typed);
    if (letter == "Все") {
      QVERIFY(artists.FindEdit->text().isEmpty());
      names = Rows(artists);
      QCOMPARE(names.size(), 19);
    }
    QCOMPARE(Sorted(Rows(artists)), Sorted(names));
    QCOMPARE(artists.Label1->text() + "|" + artists.Label2->text(), countLines);
  });
}

void ListArtistsFormTest::LettersTurnBlueUnderTheMouse() {
  harness_->Open();
  RunArtistList([](TListArtistsForm& artists) {
    zelvo::LinkLabel* label = LetterLabel(artists, "Я");
    QCOMPARE(label->TextColour(), zelvo::LinkLabel::kNormalColour);
    // Hover is driven by a mouse move rather than an enter event, and the colour goes back on
    // leave. The label stays bold and underlined throughout.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QCOMPARE(label->TextColour(), zelvo::LinkLabel::kHoverColour);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QCOMPARE(label->TextColour(), zelvo::LinkLabel::kNormalColour);
    QVERIFY(label->font().bold());
    QVERIFY(label->font().underline());
  });
}

void ListArtistsFormTest::SelectingARowShowsTheArtistInTheMainWindow() {
  zelvo::TMainForm& form = harness_->Open();
  RunArtistList([&form](TListArtistsForm& artists) {
    // Selecting the row alone updates the main window: the artist, the first album "Альбом", its 3
    // tracks and the artist's page. No track name appears in the status.
    SelectRow(artists, "Ария");
    QCOMPARE(form.Artist->currentText(), QString("Ария"));
    QCOMPARE(form.Album->currentText(), QString("Альбом"));
    QCOMPARE(form.Track->count(), 3);
    QVERIFY(form.ViewText->toPlainText().contains("Об Арии"));
    QVERIFY(form.StatusTrack->text().isEmpty());
  });
}

void ListArtistsFormTest::ClosingTheListShowsNoTrack_data() {
  QTest::addColumn<bool>("hide");
  QTest::newRow("after a row was chosen") << false;
  QTest::newRow("after \"Скрыть\"") << true;
}

// The track list had the focus before the list opened; it gets it back when the list closes.
void ListArtistsFormTest::ClosingTheListShowsNoTrack() {
  QFETCH(bool, hide);
  zelvo::TMainForm& form = harness_->OpenShown();
  // Which widget has focus depends on the active window, so each window is made active by hand
  // before focus is compared.
  QApplication::setActiveWindow(&form);
  form.Track->setFocus();
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Track));
  RunArtistList([hide, &form](TListArtistsForm& artists) {
    artists.show();
    QApplication::setActiveWindow(&artists);
    QVERIFY(QApplication::focusWidget() != form.Track);
    SelectRow(artists, "Ария");
    // N1Click hides the selected artist, so the main window then shows no text; without it, Ария's
    // page stays shown.
    if (hide) artists.N1Click();
    artists.accept();
  });
  QApplication::setActiveWindow(&form);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.Track));
  QVERIFY(form.Track->count() > 0);
  QVERIFY(form.StatusTrack->text().isEmpty());
  // In both cases no track is current: the index is -1 and saving is disabled.
  QCOMPARE(harness_->State().CurrentTrackIndex, -1);
  QVERIFY(!form.SaveFileBt->isEnabled());
  if (hide) {
    QVERIFY(form.ViewText->toPlainText().isEmpty());
  } else {
    QVERIFY(form.ViewText->toPlainText().contains("Об Арии"));
  }
}

void ListArtistsFormTest::HideAndRestoreRoundTrip() {
  zelvo::TMainForm& form = harness_->Open();
  RunArtistList([&](TListArtistsForm& artists) {
    LetterLabel(artists, "Б")->clicked();
    SelectRow(artists, "БИ-2");
    artists.N1Click();
    // Gone from the catalogue, the table (the filter stays) and the main window at once.
    QCOMPARE(Rows(artists), QStringList{"бумбокс"});
    // The total stays at 19 even though one artist is now hidden.
    QCOMPARE(artists.Label1->text(), QString("Исполнителей: 1 / 19"));
    QVERIFY(!harness_->ArtistItems().contains("БИ-2"));
    // The catalogue chain shrinks from 19 to 18 entries.
    QCOMPARE(harness_->State().ArtistChain.size(), std::size_t{18});
    // The main window's artist box falls back to index 0, with no text shown.
    QCOMPARE(form.Artist->currentIndex(), 0);
    QVERIFY(form.ViewText->toPlainText().isEmpty());
    QVERIFY(artists.HiddenBt->isEnabled());
    // The hidden list is in the file already.
    QCOMPARE(zelvo::test::ReadFile(HiddenListFile(*harness_)), zelvo::Utf8ToCp1251("БИ-2\r\n"));

    // The main window moves on to another artist and album meanwhile.
    harness_->ChooseArtist("Ария");
    harness_->ChooseAlbum("Второй");
    // RunHidden takes the place of showing the hidden window: this lambda selects every name,
    // restores them, closes the window and returns its result.
    artists.RunHidden = [](zelvo::THiddenForm& hidden) {
      hidden.RemovedList->selectAll();
      hidden.Button1Click();
      hidden.Button2->click();
      return hidden.result();
    };
    artists.HiddenBtClick();
    QCOMPARE(Sorted(Rows(artists)), (QStringList{"БИ-2", "бумбокс"}));
    QVERIFY(harness_->ArtistItems().contains("БИ-2"));
    QCOMPARE(harness_->State().ArtistChain.size(), std::size_t{19});
    QVERIFY(harness_->State().HiddenArtists.Items().empty());
    QVERIFY(!artists.HiddenBt->isEnabled());
    // The noted artist and album are selected again, with the artist's page.
    QCOMPARE(form.Artist->currentText(), QString("Ария"));
    QCOMPARE(form.Album->currentText(), QString("Второй"));
    QVERIFY(form.ViewText->toPlainText().contains("Об Арии"));
    // Once the list is empty, the file is rewritten as empty rather than removed.
    QCOMPARE(std::filesystem::file_size(HiddenListFile(*harness_)), std::uintmax_t{0});
  });
}

void ListArtistsFormTest::HiddenArtistsStayHiddenAtTheNextStart() {
  harness_->Open();
  RunArtistList([](TListArtistsForm& artists) {
    SelectRow(artists, "Ёлка");
    artists.N1Click();
    SelectRow(artists, "ABBA");
    artists.N1Click();
  });
  // As after a crash: the window is gone without saving the settings.
  harness_->Destroy();
  // Only the hidden-list file written at each hide keeps Ёлка and ABBA hidden after the reopen,
  // which leaves 17 of 19 shown.
  harness_->Open();
  QVERIFY(!harness_->ArtistItems().contains("Ёлка"));
  QVERIFY(!harness_->ArtistItems().contains("ABBA"));
  RunArtistList([](TListArtistsForm& artists) {
    QVERIFY(artists.HiddenBt->isEnabled());
    QCOMPARE(artists.Label1->text(), QString("Исполнителей: 17 / 19"));
  });
}

void ListArtistsFormTest::FailedSaveOfTheHiddenListIsReported() {
  harness_->Open();
  // The settings folder's place is taken by a file: nothing can be written there.
  zelvo::test::WriteFile(harness_->Folder() / "config", "not a folder");
  RunArtistList([this](TListArtistsForm& artists) {
    SelectRow(artists, "Zed");
    artists.N1Click();
    QVERIFY(!Rows(artists).contains("Zed"));  // hidden for this run all the same
  });
  const auto& messages = harness_->Messages().Messages;
  // Exactly one message is expected, an error titled as shown, and its text names the file.
  QCOMPARE(messages.size(), std::size_t{1});
  QCOMPARE(messages.front().Title, QString("Ошибка!"));
  QCOMPARE(messages.front().Kind, zelvo::MessageKind::Error);
  QVERIFY(messages.front().Text.contains("hiddenlist.txt"));
}

void ListArtistsFormTest::ClosingTheHiddenWindowWithoutRestoringChangesNothing() {
  zelvo::TMainForm& form = harness_->Open();
  // The name is added to the state only and is never written to the file. The final check that the
  // file is absent therefore shows that rejecting the window wrote nothing.
  harness_->State().HiddenArtists.Add("Zed");
  RunArtistList([&form](TListArtistsForm& artists) {
    QVERIFY(artists.HiddenBt->isEnabled());
    SelectRow(artists, "Ария");
    artists.RunHidden = [](zelvo::THiddenForm& hidden) {
      hidden.reject();
      return hidden.result();
    };
    artists.HiddenBtClick();
    // Rejecting leaves the button on, and leaves the main window's artist and the table's
    // selection as they were.
    QVERIFY(artists.HiddenBt->isEnabled());
    QCOMPARE(form.Artist->currentText(), QString("Ария"));
    QVERIFY(artists.List->selectionModel()->hasSelection());
  });
  QVERIFY(!std::filesystem::exists(HiddenListFile(*harness_)));
}

void ListArtistsFormTest::MenusFollowTheSelection() {
  harness_->Open();
  RunArtistList([](TListArtistsForm& artists) {
    // With no row selected, the hide item is off. Calling N1Click anyway hides nothing, so the
    // hidden-artists button stays off.
    artists.PopupMenuPopup();
    QVERIFY(!artists.N1->isEnabled());
    artists.N1Click();  // nothing selected: nothing hidden
    QVERIFY(artists.HiddenBt->isEnabled() == false);
    SelectRow(artists, "Bravo");
    artists.PopupMenuPopup();
    QVERIFY(artists.N1->isEnabled());

    artists.FindEdit->setText("abc");
    artists.FindEd_MenuPopup();
    // Cut and delete need a selection in the field. Once the first character is selected they are
    // enabled, and delete removes "a".
    QVERIFY(!artists.Cut_EditMenu->isEnabled());
    QVERIFY(!artists.Delete_EditMenu->isEnabled());
    artists.FindEdit->setSelection(0, 1);
    artists.FindEd_MenuPopup();
    QVERIFY(artists.Cut_EditMenu->isEnabled());
    QVERIFY(artists.Copy_ArtistMenu->isEnabled());
    artists.Delete_EditMenu->trigger();
    QCOMPARE(artists.FindEdit->text(), QString("bc"));
  });
}

void ListArtistsFormTest::ReopeningRestoresPlaceAndScrollWithAnEmptyFilter() {
  harness_->Open();
  QPoint place;
  RunArtistList([&place](TListArtistsForm& artists) {
    artists.show();
    QScrollBar* scroll = artists.List->verticalScrollBar();
    // The table must be able to scroll at least 5 steps, so that the value 5 can be stored.
    QVERIFY(scroll->maximum() >= 5);
    scroll->setValue(5);
    // The dialog is moved by a fixed offset, so the restored position differs from the one it
    // opened at.
    artists.move(artists.pos() + QPoint(37, 23));
    place = artists.pos();
    artists.CloseBt->click();
    QCOMPARE(artists.result(), int(QDialog::Accepted));
  });
  // Closing stores the scroll value in the app state. The second opening must show it again,
  // together with the position and an empty filter.
  QCOMPARE(harness_->State().ArtistListScroll, 5);
  RunArtistList([&place](TListArtistsForm& artists) {
    QVERIFY(artists.FindEdit->text().isEmpty());
    artists.show();
    QCOMPARE(artists.pos(), place);
    QCOMPARE(artists.List->verticalScrollBar()->value(), 5);
    artists.close();
  });
}

void ListArtistsFormTest::EscapeInTheTableCloses() {
  harness_->Open();
  RunArtistList([](TListArtistsForm& artists) {
    artists.show();
    // Escape is sent to the table rather than to the dialog, and it still closes the list.
    QTest::keyClick(artists.List, Qt::Key_Escape);
    QVERIFY(artists.isHidden());
  });
}

QTEST_MAIN(ListArtistsFormTest)
#include "list_artists_form_test.moc"
