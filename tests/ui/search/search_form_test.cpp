// The search window on small libraries, with the main window it serves: the search that
// starts on opening, the tab request, the rows of the last search, row colours, the popup
// menu, the case boxes, cancelling, closing, and showing and saving a row.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/app/constants.h"
#include "main_form_harness.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/pages/view/text_view.h"
#include "ui/search/search_form.h"
#include "ui/search/search_result_model.h"
#include "ui/text/qt_cp1251.h"

using zelvo::SearchFormHost;
using zelvo::TSearchForm;
using zelvo::test::FixtureEntry;
using zelvo::test::MainFormHarness;

namespace {

// Answers the save dialog with a file in a folder of its own.
class SavingDialogs final : public zelvo::SaveDialogs {
 public:
  // Always answers with saved.txt inside the temporary folder and reports success, so the save
  // goes ahead without a real dialog and the test can read the file back from dir.
  bool ChooseSavePath(const zelvo::FileDialogRequest&, QString& fileName) override {
    fileName = dir.filePath("saved.txt");
    return true;
  }
  // Answers yes, so a saved.txt already in the folder would be overwritten instead of ending the
  // save.
  bool ConfirmReplace(const QString&) override { return true; }
  // Errors are collected rather than shown; the save test requires this list to stay empty.
  void ShowError(const QString& text) override { errors << text; }
  // The folder and saved.txt are removed when the dialogs object is destroyed, so each test that
  // uses it gets a fresh folder.
  QTemporaryDir dir;
  QStringList errors;
};

// Reads the three display columns of one model row (artist, album, track) as strings, so whole
// rows can be compared with expected lists.
QStringList Row(const TSearchForm& form, int row) {
  const auto& model = form.Results();
  return {model.index(row, 0).data().toString(), model.index(row, 1).data().toString(),
          model.index(row, 2).data().toString()};
}

// Returns every row in the model's order, or an empty list when rowCount is zero.
QList<QStringList> Rows(const TSearchForm& form) {
  QList<QStringList> rows;
  for (int i = 0; i < form.Results().rowCount(); ++i) rows << Row(form, i);
  return rows;
}

// Runs the window's event loop until the search that its start timer begins has ended.
void WaitForSearch(TSearchForm& form) {
  // Both conditions are needed: right after opening, the start timer may still be pending while
  // Searching() is already false, so waiting on Searching() alone could return before the search
  // began.
  QTRY_VERIFY_WITH_TIMEOUT(!form.Timer.isActive() && !form.Searching(), 20000);
}

}  // namespace

class SearchFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void OpeningRunsTheTitleSearchWithTheMainWindowsQuery();
  void PhraseSearchFindsTextsAndFillsTheLastResults();
  void PhraseTabShowsTheLastSearchsRows();
  void RowsAreSortedByArtistAndColouredByParity();
  void CaseBoxesStayEqualAndAreWrittenBack();
  void ClosingWritesBackQueryPhraseAndTab();
  void EmptyQuerySearchesNothing();
  void PopupMenuFollowsTheSelection();
  void CancelKeepsTheRowsFound();
  void SelectingARowShowsItsTrackInTheMainWindow();
  void ATrackMissingFromTheListShowsItsOwnTextAndSavesIt();
  void MainWindowOpensTheSearchFromItsButtonEnterAndMenus();

 private:
  // A search window over the harness's main window, shown as the program shows it.
  std::unique_ptr<TSearchForm> OpenSearch();

  std::unique_ptr<MainFormHarness> harness_;
};

// Forgets the placement a window remembered in an earlier test, because a closed window's position
// is reused by the next one and would otherwise leak between tests.
void SearchFormTest::init() {
  TSearchForm::ForgetPlacement();
  // A fresh harness for every test; the standard library is written before any Open so each test
  // starts from the same texts.
  harness_ = std::make_unique<MainFormHarness>();
  harness_->WriteStandardLibrary();
}

// Destroys the main window after each test's search window, which lives in a local unique_ptr and
// is already gone.
void SearchFormTest::cleanup() { harness_.reset(); }

std::unique_ptr<TSearchForm> SearchFormTest::OpenSearch() {
  zelvo::TMainForm& main = harness_->Form();
  SearchFormHost host;
  host.FindEd = main.FindEd;
  // The host callbacks capture the main window by reference, so it must outlive the search window;
  // the harness keeps it until cleanup.
  host.ShowResult = [&main](const zelvo::tlist& result) { main.ShowSearchResult(result); };
  host.SaveResult = [&main](const zelvo::tlist& result) { main.SaveSearchResult(result); };
  // Any error the search window reports is unexpected here, so it records a test failure.
  host.ShowError = [](const QString& text) { QFAIL(qPrintable(text)); };
  auto form = std::make_unique<TSearchForm>(harness_->State(), host, &main);
  form->show();
  return form;
}

// The query typed into the main window's FindEd is copied into FindEd_1, and the title search
// starts on its own.
void SearchFormTest::OpeningRunsTheTitleSearchWithTheMainWindowsQuery() {
  harness_->Open().FindEd->setText("утро");
  auto form = OpenSearch();
  QCOMPARE(form->windowTitle(), QString("Поиск..."));
  QCOMPARE(form->FindEd_1->text(), QString("утро"));
  WaitForSearch(*form);
  QCOMPARE(Rows(*form), (QList<QStringList>{{"Группа", "Первый", "01. Утро"}}));
  QCOMPARE(form->StatusText->text(), QString("  Найдено текстов: 1"));
  // The bar's maximum is the library's text count, and a value equal to it shows that the scan
  // reached the end.
  QCOMPARE(form->ProgressBar->maximum(), 7);  // the library's text count
  QCOMPARE(form->ProgressBar->value(), 7);
  QCOMPARE(form->FindBt->text(), QString("Найти"));
  QVERIFY(form->PageControl->isEnabled());
  // The finished search also writes its rows back into the shared state.
  QCOMPARE(harness_->State().SearchResults.size(), size_t{1});
}

void SearchFormTest::PhraseSearchFindsTextsAndFillsTheLastResults() {
  harness_->Open();
  // A request of 1 makes the window open on the phrase tab, index 1.
  harness_->State().SearchTabRequest = 1;
  auto form = OpenSearch();
  QCOMPARE(form->PageControl->currentIndex(), 1);
  // Twenty milliseconds of event loop would let an armed start timer fire; the phrase tab must
  // still be idle afterwards.
  QTest::qWait(20);
  QVERIFY(!form->Searching());  // the phrase tab starts nothing by itself
  form->FindEd_2->setPlainText("первая, СТРОКА");
  form->FindBtClick();
  WaitForSearch(*form);
  QCOMPARE(Rows(*form), (QList<QStringList>{{"Группа", "Первый", "01. Утро"},
                                             {"Группа", "Первый", "02. Вечер"},
                                             {"Группа", "Первый", "03. Ночь"}}));
  QCOMPARE(harness_->State().SearchResults.size(), size_t{3});
  // Titles in SearchResults are held in windows-1251, so they are converted before comparing.
  QCOMPARE(zelvo::FromCp1251(harness_->State().SearchResults[2].Title), QString("03. Ночь"));
}

void SearchFormTest::PhraseTabShowsTheLastSearchsRows() {
  harness_->Open().FindEd->setText("Строка");
  // Two seeded results that the title tab must ignore.
  harness_->State().SearchResults = {{zelvo::ToCp1251("Б"), "x", "1", {}}, {zelvo::ToCp1251("А"), "y", "2", {}}};
  {
    auto title = OpenSearch();
    // The rows are empty at once because the title tab discards the previous results and starts
    // its own search.
    QVERIFY(Rows(*title).isEmpty());  // the title tab searches anew
    WaitForSearch(*title);
    title->Cancel->click();
  }
  // The title search for "Строка" found nothing and replaced both seeded entries, leaving zero.
  QCOMPARE(harness_->State().SearchResults.size(), size_t{0});  // "Строка" is in no title
  harness_->Form().FindEd->setText("р");
  auto title = OpenSearch();
  WaitForSearch(*title);
  const QList<QStringList> found = Rows(*title);
  // A single letter matches several titles, so comparing the phrase tab's rows below means
  // something.
  QVERIFY(found.size() > 1);
  title->Cancel->click();

  harness_->State().SearchTabRequest = 1;
  auto phrase = OpenSearch();
  // The phrase tab starts no search; it lists the last search's rows from the shared state, in the
  // same order.
  QCOMPARE(Rows(*phrase), found);
  QCOMPARE(phrase->StatusText->text(), QString("  Найдено текстов: %1").arg(found.size()));
  phrase->Cancel->click();
  // Cancel resets the tab request to 0, so the next window opens on the title tab.
  QCOMPARE(harness_->State().SearchTabRequest, 0);
}

void SearchFormTest::RowsAreSortedByArtistAndColouredByParity() {
  harness_->Open();
  harness_->State().SearchTabRequest = 1;
  // Found in this order; shown sorted by artist, equal artists in the order found.
  harness_->State().SearchResults = {{"Solo", "b", "1", {}}, {"abba", "a", "2", {}}, {"Solo", "c", "3", {}},
                                     {"ABBA", "d", "4", {}}, {"Zed", "e", "5", {}}};
  // Expected order: "abba" and "ABBA" sit together before "Solo", so the sort ignores letter case;
  // "abba", found second, precedes "ABBA", found fourth, and Solo "b" precedes Solo "c", so ties
  // keep the found order.
  auto form = OpenSearch();
  QCOMPARE(Rows(*form), (QList<QStringList>{{"abba", "a", "2"},
                                             {"ABBA", "d", "4"},
                                             {"Solo", "b", "1"},
                                             {"Solo", "c", "3"},
                                             {"Zed", "e", "5"}}));
  for (int row = 0; row < 5; ++row) {
    // Odd rows, here 1 and 3, get the light tint (240, 245, 255); even rows stay white.
    const QColor expected = row % 2 == 1 ? QColor(240, 245, 255) : QColor(Qt::white);
    QCOMPARE(form->Results().index(row, 1).data(Qt::BackgroundRole).value<QColor>(), expected);
  }
  QCOMPARE(form->Results().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Исполнитель"));
  QCOMPARE(form->Results().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Альбом"));
  QCOMPARE(form->Results().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Трек"));
}

void SearchFormTest::CaseBoxesStayEqualAndAreWrittenBack() {
  harness_->Open();
  // With SearchRegister set, both case boxes must open checked.
  harness_->State().ProgramInfo.SearchRegister = true;
  auto form = OpenSearch();
  QVERIFY(form->Register_CheckBox_1->isChecked());
  QVERIFY(form->Register_CheckBox_2->isChecked());
  // Unchecking box 2 unchecks box 1; the two clicks on box 1 then turn it on and off, and box 2
  // follows each time, ending unchecked.
  form->Register_CheckBox_2->click();
  QVERIFY(!form->Register_CheckBox_1->isChecked());
  form->Register_CheckBox_1->click();
  form->Register_CheckBox_1->click();
  QVERIFY(!form->Register_CheckBox_2->isChecked());
  WaitForSearch(*form);
  form->Cancel->click();
  // Cancel writes the boxes' final state back into ProgramInfo.SearchRegister.
  QVERIFY(!harness_->State().ProgramInfo.SearchRegister);
}

void SearchFormTest::ClosingWritesBackQueryPhraseAndTab() {
  harness_->Open();
  // SavedPhrase is stored in windows-1251, so the test converts on the way in and out.
  harness_->State().SavedPhrase = zelvo::ToCp1251("старая фраза");
  harness_->State().SearchTabRequest = 1;
  auto form = OpenSearch();
  QCOMPARE(form->FindEd_2->toPlainText(), QString("старая фраза"));
  form->FindEd_1->setText("новый запрос");
  form->FindEd_2->setPlainText("новая фраза");
  // Closing by the close box writes back the same things Cancel does: the query to the main
  // window, the phrase to SavedPhrase, and the tab request reset to 0.
  form->close();  // the close box
  QCOMPARE(harness_->Form().FindEd->text(), QString("новый запрос"));
  QCOMPARE(zelvo::FromCp1251(harness_->State().SavedPhrase), QString("новая фраза"));
  QCOMPARE(harness_->State().SearchTabRequest, 0);
  // The next window opens where this one was, and the phrase is back.
  auto next = OpenSearch();
  QCOMPARE(next->FindEd_2->toPlainText(), QString("новая фраза"));
  QCOMPARE(next->FindEd_1->text(), QString("новый запрос"));
}

void SearchFormTest::EmptyQuerySearchesNothing() {
  harness_->Open();
  auto form = OpenSearch();
  // The main window's query is empty, so no search may start even after the timer would have
  // fired.
  QTest::qWait(20);
  QVERIFY(!form->Searching());
  QVERIFY(Rows(*form).isEmpty());
  QCOMPARE(form->StatusText->text(), QString("  Найдено текстов: 0"));
  QCOMPARE(form->ProgressBar->value(), 0);
  QCOMPARE(form->FindBt->text(), QString("Найти"));
  QVERIFY(form->PageControl->isEnabled());
}

void SearchFormTest::PopupMenuFollowsTheSelection() {
  harness_->Open();
  auto form = OpenSearch();
  WaitForSearch(*form);
  // Each case names the box that opens the menu, how its selection is set, and whether a selection
  // then exists.
  struct Case {
    QWidget* box;
    std::function<void()> select;
    bool selected;
  };
  form->FindEd_1->setText("слово");
  form->FindEd_2->setPlainText("фраза");
  const QList<Case> cases = {
      {form->FindEd_1, [&] { form->FindEd_1->deselect(); }, false},
      {form->FindEd_1, [&] { form->FindEd_1->setSelection(0, 2); }, true},
      {form->FindEd_2, [&] { form->FindEd_2->moveCursor(QTextCursor::End); }, false},
      {form->FindEd_2, [&] { form->FindEd_2->selectAll(); }, true},
  };
  // Cut, Copy and Delete are enabled only when the opening box has a selection; Paste stays
  // enabled in every case.
  for (const Case& c : cases) {
    c.select();
    form->FindEd_MenuPopup(c.box);
    QCOMPARE(form->Cut_EditMenu->isEnabled(), c.selected);
    QCOMPARE(form->Copy_ArtistMenu->isEnabled(), c.selected);
    QCOMPARE(form->Delete_EditMenu->isEnabled(), c.selected);
    QVERIFY(form->Paste_ArtistMenu->isEnabled());
  }
  // "Удалить" clears the selection of the box that opened the menu.
  form->Delete_EditMenu->trigger();
  QCOMPARE(form->FindEd_2->toPlainText(), QString());
  QCOMPARE(form->FindEd_1->text(), QString("слово"));
}

void SearchFormTest::CancelKeepsTheRowsFound() {
  // Enough texts that the search runs a while: every one of them matches.
  std::vector<FixtureEntry> entries = {{"version", "2.1\r\n"}, {"score", "1\r\n1\r\n30000\r\n"}};
  // Thirty thousand texts, each containing the word "Слово", so every text matches and the search
  // runs long enough to cancel.
  for (int i = 0; i < 30000; ++i) {
    entries.push_back({"Text/Артист/Альбом/песня " + std::to_string(i) + ".zelvo",
                       zelvo::test::TrackSource("Песня", "Слова", "Слово")});
  }
  // Replaces the standard library before Open, so the window opens on the large one.
  zelvo::test::WriteLibrary(harness_->LibraryFile(), entries, zelvo::kDefaultTextKey);
  harness_->Open();
  harness_->State().SearchTabRequest = 1;
  auto form = OpenSearch();
  form->FindEd_2->setPlainText("слово");
  form->FindBtClick();
  // While a search runs, the button reads "Отмена" and the tabs are locked.
  QCOMPARE(form->FindBt->text(), QString("Отмена"));
  QVERIFY(!form->PageControl->isEnabled());
  // On a fast machine the search may end before any check, so the test waits for either the first
  // rows or the end, and cancels only if it is still running.
  QTRY_VERIFY_WITH_TIMEOUT(form->Results().rowCount() > 0 || !form->Searching(), 20000);
  const int before = form->Results().rowCount();
  if (form->Searching()) {
    form->FindBtClick();  // "Отмена"
    QVERIFY(form->PageControl->isEnabled());
  }
  WaitForSearch(*form);
  // The count can only grow after cancelling: rows found before the cancel are kept.
  QVERIFY(form->Results().rowCount() >= before);
  QCOMPARE(form->StatusText->text(), QString("  Найдено текстов: %1").arg(form->Results().rowCount()));
  QCOMPARE(harness_->State().SearchResults.size(), static_cast<size_t>(form->Results().rowCount()));
  // The bar is filled to its maximum even when the search was cancelled.
  QCOMPARE(form->ProgressBar->value(), form->ProgressBar->maximum());
  QCOMPARE(form->FindBt->text(), QString("Найти"));

  // Cancelled at once, before anything was taken over: the rows found until then are listed.
  form->FindBtClick();
  form->FindBtClick();
  WaitForSearch(*form);
  QCOMPARE(harness_->State().SearchResults.size(), static_cast<size_t>(form->Results().rowCount()));
  QCOMPARE(form->StatusText->text(), QString("  Найдено текстов: %1").arg(form->Results().rowCount()));
  QCOMPARE(form->FindBt->text(), QString("Найти"));
}

void SearchFormTest::SelectingARowShowsItsTrackInTheMainWindow() {
  harness_->Open().FindEd->setText("ночь");
  auto form = OpenSearch();
  WaitForSearch(*form);
  QCOMPARE(form->Results().rowCount(), 1);
  // Selecting a row sends it through ShowResult, so the main window selects the artist, album and
  // track, shows the text and enables saving.
  form->ResultList->selectRow(0);
  zelvo::TMainForm& main = harness_->Form();
  QCOMPARE(main.Artist->currentText(), QString("Группа"));
  QCOMPARE(main.Album->currentText(), QString("Первый"));
  QCOMPARE(main.Track->currentItem()->text(), QString("03. Ночь"));
  QVERIFY(main.ViewText->toPlainText().contains("Первая строка ночи"));
  QVERIFY(main.SaveFileBt->isEnabled());
}

void SearchFormTest::ATrackMissingFromTheListShowsItsOwnTextAndSavesIt() {
  // The album's list names its tracks otherwise than their entries.
  zelvo::test::WriteLibrary(
      harness_->LibraryFile(),
      {{"version", "2.1\r\n"},
       {"score", "1\r\n1\r\n2\r\n"},
       {"Text/Артист/Альбом/info", "Артист\r\nАльбом\r\n-\r\nnot_image\r\n"},
       {"Text/Артист/Альбом/list", "Первая\r\nВторая\r\n"},
       {"Text/Артист/Альбом/Первая.zelvo", zelvo::test::TrackSource("Первая", "Слова", "Строка первой")},
       {"Text/Артист/Альбом/Настоящая.zelvo", zelvo::test::TrackSource("Настоящая", "Слова", "Строка настоящей")}},
      zelvo::kDefaultTextKey);
  // Passed to Open, so the main window's save goes through SavingDialogs instead of a real dialog.
  SavingDialogs dialogs;
  harness_->Open(true, &dialogs).FindEd->setText("настоящая");
  auto form = OpenSearch();
  WaitForSearch(*form);
  QCOMPARE(Rows(*form), (QList<QStringList>{{"Артист", "Альбом", "Настоящая"}}));
  form->ResultList->selectRow(0);
  zelvo::TMainForm& main = harness_->Form();
  // No track is selected, rather than a wrong one, because the found text is not in the list.
  QCOMPARE(main.Track->currentRow(), -1);  // no other track stands selected
  QVERIFY(main.ViewText->toPlainText().contains("Строка настоящей"));
  QVERIFY(!main.ViewText->toPlainText().contains("Строка первой"));
  // The double click saves the row's own text.
  emit form->ResultList->doubleClicked(form->Results().index(0, 0));
  QVERIFY(dialogs.errors.isEmpty());
  QFile saved(dialogs.dir.filePath("saved.txt"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // The saved file is written in windows-1251, so it is decoded before searching for the line.
  const QString text = zelvo::FromCp1251(saved.readAll().toStdString());
  QVERIFY2(text.contains("Строка настоящей"), qPrintable(text));
}

void SearchFormTest::MainWindowOpensTheSearchFromItsButtonEnterAndMenus() {
  zelvo::TMainForm& main = harness_->Open();
  QVERIFY(main.FindBt->isEnabled());
  QVERIFY(main.Search_Menu->isEnabled());
  QVERIFY(main.SearchPhrase_Menu->isEnabled());
  main.FindBt->click();
  QTest::keyClick(main.FindEd, Qt::Key_Return);
  main.Search_Menu->trigger();
  main.SearchPhrase_Menu->trigger();
  // Each of the four ways opens the search window modally, and the harness records the title of
  // each modal window it sees.
  QCOMPARE(harness_->ModalTitles(), (std::vector<QString>{"Поиск...", "Поиск...", "Поиск...", "Поиск..."}));
}

QTEST_MAIN(SearchFormTest)
#include "search_form_test.moc"
