/*
 * The search dialog. The constructor builds the widgets and menu, then FormCreate fills them from
 * AppState. showEvent focuses the query and starts the single-shot Timer, which runs a title
 * search on its own. FindBtClick starts a search, or cancels it while worker_ is set. StartSearch
 * builds a SearchRequest and creates the SearchWorker. Every 25 ms collectTimer_ calls
 * CollectResults, which appends the new rows, moves the progress bar and, once the worker reports
 * it has finished, stores the results in AppState, destroys the worker and restores the button.
 * done stops a running worker, drains it, and FormClose writes the dialog's state back to
 * AppState.
 */
#include "ui/search/search_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "ui/access/accessible_names.h"
#include "ui/resources/resources.h"
#include "ui/search/found_tracks.h"
#include "ui/search/search_result_model.h"
#include "ui/search/search_worker.h"
#include "ui/text/qt_cp1251.h"
#include "ui/windows/remembered_placement.h"

namespace zelvo {
namespace {

// The window's place while the program runs; never stored in the settings.
WindowPlacement& Placement() {
  // A function-local static, so a placement stored by one dialog is restored by the next dialog
  // opened in the same run.
  static WindowPlacement placement;
  return placement;
}

constexpr int kCollectIntervalMs = 25;  // how often found rows are taken over and painted

}  // namespace

TSearchForm::TSearchForm(AppState& state, SearchFormHost host, QWidget* parent)
    : QDialog(parent), state_(state), host_(std::move(host)) {
  setObjectName("SearchForm");
  setWindowTitle("Поиск...");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  resize(421, 400);
  setMinimumSize(318, 300);
  // The order matters: CreateMenu attaches to FindEd_1 and FindEd_2, and FormCreate reads widgets
  // made here.
  CreateControls();
  CreateMenu();
  // Started from showEvent, so the automatic search runs from the event loop after the window has
  // been shown.
  Timer.setInterval(1);
  Timer.setSingleShot(true);
  connect(&Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  collectTimer_.setInterval(kCollectIntervalMs);
  connect(&collectTimer_, &QTimer::timeout, this, [this] { CollectResults(); });
  FormCreate();
}

TSearchForm::~TSearchForm() = default;  // the worker stops and is waited for

void TSearchForm::ForgetPlacement() { Placement() = {}; }

void TSearchForm::CreateControls() {
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  PageControl->addTab(TabSheet1, "Поиск текстов");
  PageControl->addTab(TabSheet2, "Поиск фразы");
  ui::SetAccessibleText(PageControl, "Вид поиска", "По названиям текстов или по фразе в текстах");

  FindEd_1 = new QLineEdit(TabSheet1);
  FindEd_1->setObjectName("FindEd_1");
  FindEd_1->setToolTip("Поиск текстов");
  ui::SetAccessibleText(FindEd_1, "Название текста", "Часть названия для поиска; Enter начинает поиск");
  // Lets eventFilter take Enter in this box and start the search.
  FindEd_1->installEventFilter(this);
  Register_CheckBox_1 = new QCheckBox("Поиск с учетом регистра", TabSheet1);
  Register_CheckBox_1->setObjectName("Register_CheckBox_1");
  auto* tab1 = new QVBoxLayout(TabSheet1);
  tab1->addWidget(FindEd_1);
  tab1->addWidget(Register_CheckBox_1);
  tab1->addStretch();

  FindEd_2 = new QPlainTextEdit(TabSheet2);
  FindEd_2->setObjectName("FindEd_2");
  FindEd_2->setToolTip("Поиск фразы");
  ui::SetAccessibleText(FindEd_2, "Фраза", "Фраза для поиска в текстах; знаки, цифры и пробелы не учитываются");
  // Tab moves the focus instead of typing a tab character into the phrase.
  FindEd_2->setTabChangesFocus(true);
  FindEd_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Room for three text lines plus 12 pixels of frame and margin.
  FindEd_2->setFixedHeight(FindEd_2->fontMetrics().lineSpacing() * 3 + 12);
  Register_CheckBox_2 = new QCheckBox("Поиск с учетом регистра", TabSheet2);
  Register_CheckBox_2->setObjectName("Register_CheckBox_2");
  auto* tab2 = new QVBoxLayout(TabSheet2);
  tab2->addWidget(FindEd_2);
  tab2->addWidget(Register_CheckBox_2);
  // The two boxes always show the same state.
  connect(Register_CheckBox_1, &QCheckBox::toggled, Register_CheckBox_2, &QCheckBox::setChecked);
  // This does not loop: setChecked on a box already in that state emits no toggled signal.
  connect(Register_CheckBox_2, &QCheckBox::toggled, Register_CheckBox_1, &QCheckBox::setChecked);

  FindBt = new QPushButton("Найти", this);
  FindBt->setObjectName("FindBt");
  FindBt->setToolTip("Поиск текстов");
  // With autoDefault off, Enter does not press either button through QDialog's default-button
  // handling; eventFilter deals with Enter in FindEd_1.
  FindBt->setAutoDefault(false);
  connect(FindBt, &QPushButton::clicked, this, [this] { FindBtClick(); });
  Cancel = new QPushButton("Закрыть", this);
  Cancel->setObjectName("Cancel");
  Cancel->setAutoDefault(false);
  // Goes through the overridden done, which stops a running search before the dialog closes.
  connect(Cancel, &QPushButton::clicked, this, [this] { done(1); });

  model_ = new SearchResultModel(this);
  ResultList = new QTableView(this);
  ResultList->setObjectName("ResultList");
  ResultList->setTabKeyNavigation(false);  // Tab leaves the table; the arrows move in it
  ui::SetAccessibleText(ResultList, "Найденные тексты", "Выбранный текст показывается в главном окне, двойной щелчок сохраняет его");
  ResultList->setModel(model_);
  ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
  ResultList->setShowGrid(true);
  ResultList->setWordWrap(false);
  ResultList->horizontalHeader()->setSectionsClickable(false);
  ResultList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ResultList->verticalHeader()->hide();
  ResultList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed rows, each 4 pixels taller than the font.
  ResultList->verticalHeader()->setDefaultSectionSize(ResultList->fontMetrics().height() + 4);
  connect(ResultList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ResultListSelectItem(); });
  connect(ResultList, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // The row's artist, album and title go to the host; a host without SaveResult ignores the
    // double click.
    if (index.isValid() && host_.SaveResult) host_.SaveResult(model_->Result(index.row()));
  });

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ui::SetAccessibleText(ProgressBar, "Ход поиска");
  ProgressBar->setTextVisible(false);
  Status = new QStatusBar(this);
  Status->setObjectName("Status");
  Status->setSizeGripEnabled(false);
  StatusText = new QLabel(Status);
  StatusText->setMinimumWidth(50);
  ui::SetAccessibleText(StatusText, QString(), "Итог поиска");
  Status->addWidget(StatusText, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FindBt);
  buttons->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 0);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);
  layout->addWidget(ResultList, 1);
  layout->addWidget(ProgressBar);
  layout->addWidget(Status);
}

void TSearchForm::CreateMenu() {
  FindEd_Menu = new QMenu(this);
  FindEd_Menu->setObjectName("FindEd_Menu");
  Cut_EditMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconCut), "&Вырезать");
  Copy_ArtistMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconCopy), "&Копировать");
  Paste_ArtistMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconPaste), "Вст&авить");
  Delete_EditMenu = FindEd_Menu->addAction(ui::MenuIcon(ui::kIconDelete), "&Удалить");
  for (QAction* action : {Cut_EditMenu, Copy_ArtistMenu, Paste_ArtistMenu, Delete_EditMenu}) {
    connect(action, &QAction::triggered, this, [this, action] { RunEditCommand(action); });
  }
  for (QWidget* box : {static_cast<QWidget*>(FindEd_1), static_cast<QWidget*>(FindEd_2)}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
      FindEd_MenuPopup(box);
      FindEd_Menu->popup(box->mapToGlobal(at));
    });
  }
}

void TSearchForm::FormCreate() {
  RestorePlacement(*this, Placement());
  // A negative TextsTotal is clamped to 0; CollectResults clamps its count to this maximum.
  ProgressBar->setRange(0, std::max(0, state_.TextsTotal));
  ProgressBar->setValue(0);
  Register_CheckBox_1->setChecked(state_.ProgramInfo.SearchRegister);
  // Only a request of 1 opens the phrase tab; any other value opens the title tab.
  PageControl->setCurrentIndex(state_.SearchTabRequest == 1 ? 1 : 0);
  // The main window's query is copied only into an empty box.
  if (FindEd_1->text().isEmpty() && host_.FindEd != nullptr) FindEd_1->setText(host_.FindEd->text());
  // The phrase tab shows the last search's rows, whichever tab found them.
  if (PageControl->currentIndex() == 1 && !state_.SearchResults.empty()) {
    // ListedTracks reads state_.SearchResults in place; FindBtClick therefore clears the model
    // before it clears that vector. Three kept results give the rows 0, 1 and 2.
    model_->Show(std::make_shared<ListedTracks>(state_.SearchResults));
    std::vector<std::uint32_t> all(state_.SearchResults.size());
    std::iota(all.begin(), all.end(), 0u);
    model_->Append(all);
  }
  SetStatusText();
}

void TSearchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later show events leave the phrase, the focus and the selection as they are.
  if (activated_) return;  // once per opening
  activated_ = true;
  // The saved phrase is kept in CP1251 and converted for display.
  FindEd_2->setPlainText(FromCp1251(state_.SavedPhrase));
  // The window opens for typing: the focus is in the query box of the tab shown.
  if (PageControl->currentIndex() == 0) {
    FindEd_1->setFocus(Qt::OtherFocusReason);
    FindEd_1->selectAll();
  } else {
    FindEd_2->setFocus(Qt::OtherFocusReason);
    FindEd_2->selectAll();
  }
  Timer.start();
}

void TSearchForm::TimerTimer() {
  Timer.stop();
  // Only the title tab searches on opening; the phrase tab waits for Найти.
  if (PageControl->currentIndex() == 0) FindBtClick();
}

void TSearchForm::FindBtClick() {
  if (worker_) {  // the button reads "Отмена"
    // Only asks the worker to stop; the worker stays until CollectResults sees it finished, and
    // that finishes the search.
    worker_->RequestStop();
    PageControl->setEnabled(true);
    return;
  }
  ProgressBar->setValue(0);
  // The model is cleared before the results it may still be reading.
  model_->Clear();
  SetStatusText();
  PageControl->setEnabled(false);
  state_.SearchResults.clear();
  if (PageControl->currentIndex() == 0 && host_.FindEd != nullptr) host_.FindEd->setText(FindEd_1->text());
  StartSearch();
}

void TSearchForm::StartSearch() {
  const bool title = PageControl->currentIndex() == 0;
  const QString query = title ? FindEd_1->text() : FindEd_2->toPlainText();
  // An empty query starts no worker, so the button keeps its text "Найти".
  if (query.isEmpty()) {  // nothing to search
    PageControl->setEnabled(true);
    return;
  }
  search::SearchRequest request;
  request.Mode = title ? search::SearchMode::Title : search::SearchMode::Phrase;
  request.Query = ToCp1251(query);
  state_.SearchQuery = request.Query;
  // Both boxes always hold the same state; the one on the current tab is read.
  request.CaseSensitive = (title ? Register_CheckBox_1 : Register_CheckBox_2)->isChecked();
  request.TextKey = state_.TextKey;
  // A text opened from the rows of a phrase search shows where the phrase stands in it.
  state_.FoundPhrase = title ? std::string() : request.Query;
  state_.FoundPhraseCaseSensitive = request.CaseSensitive;
  std::shared_ptr<const ArchiveMapping> texts;
  try {
    // Only the phrase search needs the mapped texts; if they cannot be read, the window is
    // unlocked and no worker starts.
    if (!title) texts = state_.Search.TextsFor(state_.PakFile);
  } catch (const std::exception&) {
    PageControl->setEnabled(true);
    if (host_.ShowError) host_.ShowError("Не удалось прочитать тексты библиотеки для поиска.");
    return;
  }
  worker_ = std::make_unique<SearchWorker>(state_.PakFile, state_.Search, std::move(texts), std::move(request),
                                           state_.HiddenArtists);
  FindBt->setText("Отмена");
  collectTimer_.start();
}

void TSearchForm::CollectResults() {
  if (!worker_) return;
  SearchWorker::News news = worker_->Take();
  if (!news.found.empty()) {
    // The first non-empty batch sets the row source to the walk's library; later batches add track
    // numbers to that same source.
    if (model_->rowCount() == 0) model_->Show(std::make_shared<LibraryTracks>(news.library));
    model_->Append(news.found);
    SetStatusText();
  }
  // For example, 5200 tested with a maximum of 5000 shows 5000.
  ProgressBar->setValue(static_cast<int>(std::min<std::int64_t>(news.tested, ProgressBar->maximum())));
  if (!news.finished) return;
  // The results are moved out before the worker is destroyed, so they survive it.
  state_.SearchResults = std::move(news.results);
  worker_.reset();
  FinishSearch();
  // The error is reported after FinishSearch, so the window is already unlocked behind the
  // message.
  if (!news.error.empty() && host_.ShowError) {
    host_.ShowError("Поиск прерван: не удалось прочитать библиотеку. Найденные тексты остались в списке.");
  }
}

void TSearchForm::FinishSearch() {
  collectTimer_.stop();
  ProgressBar->setValue(ProgressBar->maximum());
  FindBt->setText("Найти");
  PageControl->setEnabled(true);
  SetStatusText();
}

void TSearchForm::SetStatusText() { StatusText->setText(QString("  Найдено текстов: %1").arg(model_->rowCount())); }

void TSearchForm::ResultListSelectItem() {
  const QModelIndexList rows = ResultList->selectionModel()->selectedRows();
  // Deselecting a row sends nothing to the host.
  if (rows.isEmpty() || !host_.ShowResult) return;  // a row was deselected
  host_.ShowResult(model_->Result(rows.first().row()));
}

namespace {

bool HasSelection(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->selectedText().size() > 0;
  if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) return memo->textCursor().hasSelection();
  return false;
}

}  // namespace

void TSearchForm::FindEd_MenuPopup(QWidget* source) {
  // Remembered so that RunEditCommand acts on the box the menu was opened from.
  menuSource_ = source;
  const bool selection = HasSelection(source);
  Cut_EditMenu->setEnabled(selection);
  Copy_ArtistMenu->setEnabled(selection);
  // Paste stays enabled whether or not the clipboard holds text.
  Paste_ArtistMenu->setEnabled(true);
  Delete_EditMenu->setEnabled(selection);
}

void TSearchForm::RunEditCommand(QAction* action) {
  if (auto* line = qobject_cast<QLineEdit*>(menuSource_)) {
    if (action == Cut_EditMenu) line->cut();
    if (action == Copy_ArtistMenu) line->copy();
    if (action == Paste_ArtistMenu) line->paste();
    if (action == Delete_EditMenu) line->del();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(menuSource_)) {
    if (action == Cut_EditMenu) memo->cut();
    if (action == Copy_ArtistMenu) memo->copy();
    if (action == Paste_ArtistMenu) memo->paste();
    // The selection is deleted through the text cursor.
    if (action == Delete_EditMenu) memo->textCursor().removeSelectedText();
  }
}

bool TSearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FindEd_1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter runs FindBtClick, which starts a search or cancels the running one. The key is
      // consumed either way, so it never reaches the dialog.
      if (FindBt->isEnabled()) FindBtClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSearchForm::done(int result) {
  // closed_ makes the body run once, even if done is called again.
  if (!closed_) {
    closed_ = true;
    if (worker_) {
      // Stops at its next check point; what it found until then is kept with the results.
      worker_->StopAndWait();
      while (worker_) CollectResults();
    }
    FormClose();
  }
  QDialog::done(result);
}

void TSearchForm::FormClose() {
  StorePlacement(*this, Placement());
  if (host_.FindEd != nullptr) host_.FindEd->setText(FindEd_1->text());
  state_.ProgramInfo.SearchRegister = Register_CheckBox_1->isChecked();
  // The next opening starts on the title tab unless the phrase tab is requested again.
  state_.SearchTabRequest = 0;
  state_.SavedPhrase = ToCp1251(FindEd_2->toPlainText());
}

}  // namespace zelvo
