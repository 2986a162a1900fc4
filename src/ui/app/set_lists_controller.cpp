/*
 * Adds set lists, favourites and a reading history to the main window. It provides a lists menu
 * and a star button for favourites, Back and Forward commands with a recent-texts submenu, and
 * next/previous keys rerouted to walk a list. The store is read from disk only when first needed
 * and is read again each time the lists window opens. Each shown page reaches PageShown, queued
 * after the window's own handling; it records the place, ends a walk that left its list, and
 * refreshes the star and commands. Recent texts come from settings at start and are written back,
 * only if changed, when the form terminates.
 */
#include "ui/app/set_lists_controller.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "core/app/app_state.h"
#include "core/setlist/set_list_walk.h"
#include "core/library/catalogue/library_layout.h"
#include "core/songbook/book_plan.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"
#include "platform/system/folders.h"
#include "ui/access/accessible_names.h"
#include "ui/app/full_screen_view.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/pages/view/text_view.h"
#include "ui/print/songbook_form.h"
#include "ui/setlist/add_to_list_form.h"
#include "ui/setlist/set_list_messages.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

// Converted once with ToCp1251 and kept for the program's life; every lookup of the favourites
// list in the store uses this name.
const std::string& FavouritesName() {
  static const std::string name = ToCp1251("Избранное");
  return name;
}

// Compares each top-level menu's caption with its '&' marks removed. It returns null when no
// caption matches, and insertMenu then appends the new menu at the end of the bar.
QAction* MenuNamed(const QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions())
    if (action->menu() != nullptr && QString(action->text()).remove('&') == title) return action;
  return nullptr;
}

// Recent texts are picked by a letter of their own, each on a key of its own.
const QString kRecentKeys = "абвгдежзиклмнопрстуф";

// The caption used both in the recent menu and in the add-to-list dialog: the track, then the
// artist, then the album in brackets.
QString TextCaption(const setlist::TextRef& text) {
  return FromCp1251(text.Track) + " — " + FromCp1251(text.Artist) + " (" + FromCp1251(text.Album) + ")";
}

}  // namespace

// Parented to the main form, which therefore deletes the controller. The host and the commands are
// made before anything reads them: LoadRecentTexts, last, enables commands that
// CreateHistoryCommands has already made. Lists are kept under UserDataFolder()/zelvo/lists.
SetListsController::SetListsController(TMainForm& form, AppState& state, SettingsStore& settings,
                                       MessageDialog& messages, std::function<void(QDialog&)> runModal)
    : QObject(&form),
      form_(form),
      state_(state),
      settings_(settings),
      messages_(messages),
      runModal_(std::move(runModal)),
      store_(UserDataFolder() / "zelvo" / "lists", FavouritesName()) {
  setObjectName("SetLists");
  MakeRealHost();
  CreateMenu();
  CreateHistoryCommands();
  CreateStar();
  ConnectWalkKeys();
  StatusWalk = new QLabel(form_.Status);
  StatusWalk->setObjectName("StatusWalk");
  StatusWalk->setAccessibleDescription("Место текста в подборке");
  StatusWalk->hide();
  form_.Status->addPermanentWidget(StatusWalk);
  // After the window's own handling, when the boxes and the list say what is shown.
  connect(form_.ViewText, &TextView::PageShown, this, [this] { PageShown(); }, Qt::QueuedConnection);
  // The settings are written once, when the form signals Terminated, not on each visit.
  connect(&form_, &TMainForm::Terminated, this, [this] { SaveRecentTexts(); });
  // An application-wide filter, so the mouse's back and forward buttons work over any widget of
  // the main or full-screen window.
  qApp->installEventFilter(this);
  LoadRecentTexts();
}

// The form owns the returned controller through its QObject parent; callers must not delete it.
SetListsController* AttachSetLists(TMainForm& form, AppState& state, SettingsStore& settings, MessageDialog& messages,
                                   std::function<void(QDialog&)> runModal) {
  return new SetListsController(form, state, settings, messages, std::move(runModal));
}

// Fills the host that the lists window calls back into. Each question, name prompt and file
// chooser opens over whichever window is active, which may be the lists window itself.
void SetListsController::MakeRealHost() {
  host_.Library = &state_.PakFile;
  host_.Ask = [this](const QString& title, const QString& question) {
    // Yes and No are custom buttons so that their captions carry access keys; No is the default,
    // so Enter does not confirm.
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* yes = box.addButton("&Да", QMessageBox::YesRole);
    box.setDefaultButton(box.addButton("&Нет", QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
  };
  host_.AskName = [](const QString& title, const QString& label, const QString& proposed) -> std::optional<QString> {
    bool ok = false;
    const QString name =
        QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, proposed, &ok);
    // Only Cancel gives no name; an accepted empty text is returned as it is, for the caller to
    // judge.
    if (!ok) return std::nullopt;
    return name;
  };
  host_.ShowError = [this](const QString& text) { ShowError(text); };
  host_.ChooseImportFile = [] {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), "Импорт подборки", QString(),
                                        "Подборки (*.txt);;Все файлы (*)");
  };
  host_.ChooseExportFile = [](const QString& proposedName) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), "Экспорт подборки", proposedName,
                                        "Подборки (*.txt)");
  };
  host_.PrintSongbook = [this](const setlist::SetList& list) { PrintSongbook(list); };
  host_.ReasonText = [this](int errorNumber) { return messages_.ReasonText(errorNumber); };
}

void SetListsController::CreateMenu() {
  Lists_Menu = new QMenu("По&дборки", &form_);
  Lists_Menu->setObjectName("Lists_Menu");
  // The lists menu goes just before the help menu, found by its caption.
  form_.menuBar()->insertMenu(MenuNamed(form_.menuBar(), "Справка"), Lists_Menu);
  Favourite_Menu = Lists_Menu->addAction("&Избранное");
  Favourite_Menu->setObjectName("Favourite_Menu");
  Favourite_Menu->setCheckable(true);
  Favourite_Menu->setShortcut(QKeySequence("Ctrl+D"));
  AddToList_Menu = Lists_Menu->addAction("&Добавить в подборку...");
  AddToList_Menu->setObjectName("AddToList_Menu");
  Lists_Menu->addSeparator();
  ListsWindow_Menu = Lists_Menu->addAction("&Подборки...");
  ListsWindow_Menu->setObjectName("ListsWindow_Menu");
  // Checking the item is the user's command; the menu shows the state it finds.
  connect(Favourite_Menu, &QAction::triggered, this, [this] { ToggleFavourite(); });
  connect(AddToList_Menu, &QAction::triggered, this, [this] { AddToList(); });
  connect(ListsWindow_Menu, &QAction::triggered, this, [this] { OpenListsWindow(); });
  connect(Lists_Menu, &QMenu::aboutToShow, this, [this] { UpdateStar(); });
  // Added to the full-screen window as well, so that Ctrl+D also works there.
  form_.FullScreen->addAction(Favourite_Menu);
}

void SetListsController::CreateHistoryCommands() {
  // Back, Forward and the recent submenu go at the end of the existing View menu, found by its
  // object name.
  QMenu* viewMenu = form_.findChild<QMenu*>("View_Menu");
  viewMenu->addSeparator();
  Back_Menu = viewMenu->addAction("На&зад");
  Back_Menu->setObjectName("Back_Menu");
  Back_Menu->setShortcut(QKeySequence("Alt+Left"));
  Forward_Menu = viewMenu->addAction("Вп&ерёд");
  Forward_Menu->setObjectName("Forward_Menu");
  Forward_Menu->setShortcut(QKeySequence("Alt+Right"));
  Recent_Menu = viewMenu->addMenu("Недавние те&ксты");
  Recent_Menu->setObjectName("Recent_Menu");
  connect(Back_Menu, &QAction::triggered, this, [this] { GoBack(); });
  connect(Forward_Menu, &QAction::triggered, this, [this] { GoForward(); });
  connect(Recent_Menu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  // Shared with the full-screen window so that their Alt+arrow shortcuts work there too.
  form_.FullScreen->addAction(Back_Menu);
  form_.FullScreen->addAction(Forward_Menu);
  UpdateHistoryCommands();
}

void SetListsController::CreateStar() {
  StarBt = new QToolButton(form_.TextGroup);
  StarBt->setObjectName("StarBt");
  StarBt->setCheckable(true);
  StarBt->setAutoRaise(true);
  StarBt->setText("☆");
  // Stays disabled until a track page shows a text; UpdateStar enables it.
  StarBt->setEnabled(false);
  SetAccessibleText(StarBt, "Избранное", "Добавить текст в избранное или убрать из него (Ctrl+D)");
  QWidget::setTabOrder(form_.UpBt, StarBt);
  QWidget::setTabOrder(StarBt, form_.ViewText);
  // The star stands left of the arrow above the text, wherever the layout puts the arrow.
  arrow_ = form_.UpBt;
  // Both pointers are kept for the event filter, which tests the arrow for null before it touches
  // either one.
  fullScreen_ = form_.FullScreen;
  arrow_->installEventFilter(this);
  connect(StarBt, &QToolButton::clicked, this, [this] { ToggleFavourite(); });
}

void SetListsController::ConnectWalkKeys() {
  // The keys of the next and previous text walk the list a text was opened from; the
  // album's list otherwise, as they always do.
  for (auto [action, direction] : {std::pair{form_.NextTrack_Menu, 1}, std::pair{form_.PreviousTrack_Menu, -1}}) {
    // Disconnects every handler the form itself has on these actions, so that only Step runs. Step
    // falls back to the form's StepTrack when no walk is under way.
    QObject::disconnect(action, &QAction::triggered, &form_, nullptr);
    connect(action, &QAction::triggered, this, [this, direction] { Step(direction); });
  }
}

bool SetListsController::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the application's events also while the main window is taken apart:
  // it reaches the window's parts only through guarded pointers.
  if (watched == arrow_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    // Keeps the 18×18 star 4 pixels left of the arrow and centred on it vertically. For an arrow
    // at x=300 with its centre at y=40, the star takes x 278..295 and y 31..48.
    const QRect arrow = arrow_->geometry();
    StarBt->setGeometry(arrow.left() - 22, arrow.center().y() - 9, 18, 18);
  }
  // The null test on the arrow skips the handling while the window is being taken apart.
  if (event->type() == QEvent::MouseButtonPress && arrow_ != nullptr) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool ours = widget != nullptr && (widget->window() == &form_ || widget->window() == fullScreen_);
    // The comma runs GoBack and then returns true, so the press is consumed and goes no further.
    if (ours && mouse->button() == Qt::BackButton) return GoBack(), true;
    if (ours && mouse->button() == Qt::ForwardButton) return GoForward(), true;
  }
  return QObject::eventFilter(watched, event);
}

// Gives the store only after it has been read from disk at least once.
setlist::SetListStore& SetListsController::Store() {
  EnsureLoaded();
  return store_;
}

void SetListsController::EnsureLoaded() {
  if (loaded_) return;
  // Set before Load, so a failing load is reported once, with one message for each failure, and is
  // not retried on later calls.
  loaded_ = true;
  for (const setlist::StoreFailure& failure : store_.Load()) Tell(failure);
}

void SetListsController::ShowError(const QString& text) {
  messages_.ShowMessageDialog("Ошибка!", text.toStdString(), MessageKind::Error);
}

// An empty optional shows nothing, so the result of a store call can be passed straight in.
void SetListsController::Tell(const std::optional<setlist::StoreFailure>& failure) {
  if (failure) ShowError(StoreFailureText(*failure, host_.ReasonText));
}

// Names the shown text as the artist box, the album box and the track list give it. It is null off
// a track page, with an empty view, or on a separator row.
std::optional<setlist::TextRef> SetListsController::TextInView() const {
  if (state_.PageKind != kTrackPage || form_.ViewText->document()->isEmpty()) return std::nullopt;
  const std::string artist = ToCp1251(form_.Artist->currentText());
  const std::string album = ToCp1251(form_.Album->currentText());
  const int row = form_.Track->currentRow();
  // With no row selected, the text last opened from a list counts, but only while the boxes still
  // show its artist and album.
  if (row >= 0) {
    if (form_.Track->IsSeparatorRow(row)) return std::nullopt;
    return setlist::TextRef{artist, album, ToCp1251(form_.Track->item(row)->text())};
  }
  // A text its album's list does not name, shown from a list.
  if (opened_ && opened_->Artist == artist && opened_->Album == album) return opened_;
  return std::nullopt;
}

// Gives the place recorded in the history: a text on a track page, the artist page by the artist
// box's name, or the library page. Other page kinds and an empty view are not recorded.
std::optional<setlist::ReadPlace> SetListsController::PlaceInView() const {
  if (form_.ViewText->document()->isEmpty()) return std::nullopt;
  switch (state_.PageKind) {
    case kTrackPage: {
      const std::optional<setlist::TextRef> text = TextInView();
      if (!text) return std::nullopt;
      return setlist::ReadPlace{setlist::PlaceKind::Text, *text};
    }
    case kArtistPage:
      return setlist::ReadPlace{setlist::PlaceKind::ArtistPage, {ToCp1251(form_.Artist->currentText()), {}, {}}};
    case kLibraryPage: return setlist::ReadPlace{setlist::PlaceKind::LibraryPage, {}};
    default: return std::nullopt;
  }
}

void SetListsController::PageShown() {
  const std::optional<setlist::ReadPlace> place = PlaceInView();
  // A page that ShowPlace replays is not recorded as a new visit; replaying_ covers only the one
  // page that follows it.
  if (place && !(replaying_ && *replaying_ == *place)) {
    history_.Visit(*place);
    // Only visited texts mark the recent list as needing to be saved.
    recentChanged_ = recentChanged_ || place->Kind == setlist::PlaceKind::Text;
  }
  replaying_.reset();
  // Another text than the list's (chosen in the album's list, say) ends the walk.
  if (walk_) {
    const std::optional<std::size_t> list = store_.Find(walk_->ListName);
    // The walk goes on only while the shown text is the list's text at the walk's index. A page
    // with no place, such as an empty view, leaves the walk alone.
    const bool onList = place && place->Kind == setlist::PlaceKind::Text && list &&
                        walk_->Text < store_.Lists()[*list].List.Texts.size() &&
                        setlist::SameText(store_.Lists()[*list].List.Texts[walk_->Text], place->Text);
    if (!onList && place) EndWalk();
  }
  UpdateStar();
  UpdateHistoryCommands();
}

// Refused while the library is updating or closed. The text is looked up with NamesInLibrary, and
// those stored names are shown and kept in opened_ for TextInView.
bool SetListsController::ShowText(const setlist::TextRef& text) {
  if (state_.UpdateRunning || !state_.LibraryOpen) return false;
  try {
    const std::optional<setlist::TextRef> stored = setlist::NamesInLibrary(state_.PakFile, text);
    if (!stored) {
      ShowError("Текста «" + FromCp1251(text.Track) + "» (" + FromCp1251(text.Artist) + ", " + FromCp1251(text.Album) +
                ") нет в библиотеке.");
      return false;
    }
    // The main window is activated only when the full-screen window is not showing a view.
    if (form_.FullScreen->View() == nullptr) form_.activateWindow();
    opened_ = *stored;
    form_.ShowSearchResult({stored->Artist, stored->Album, stored->Track, {}});
    return true;
  } catch (const std::exception& error) {
    ShowError(QString("Не удалось прочитать текст из библиотеки: %1").arg(QString::fromLocal8Bit(error.what())));
    return false;
  }
}

void SetListsController::ShowPlace(const setlist::ReadPlace& place) {
  // Set before the page is asked for, so the PageShown it leads to is not recorded. When the text
  // cannot be shown, no page follows, and the mark is dropped at once.
  replaying_ = place;
  switch (place.Kind) {
    case setlist::PlaceKind::Text:
      if (!ShowText(place.Text)) replaying_.reset();
      break;
    case setlist::PlaceKind::ArtistPage: {
      const QString artist = FromCp1251(place.Text.Artist);
      // An exact, case-sensitive match selects the artist's row. The edit text is set either way,
      // and ArtistChange shows that artist's page.
      const int item = form_.Artist->findText(artist, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (item >= 0) form_.Artist->setCurrentIndex(item);
      form_.Artist->setEditText(artist);
      form_.ArtistChange();
      break;
    }
    case setlist::PlaceKind::LibraryPage: form_.ShowLibraryPage(); break;
  }
}

// An empty result means there is no earlier place; the commands are refreshed either way.
void SetListsController::GoBack() {
  if (const std::optional<setlist::ReadPlace> place = history_.Back()) ShowPlace(*place);
  UpdateHistoryCommands();
}

void SetListsController::GoForward() {
  if (const std::optional<setlist::ReadPlace> place = history_.Forward()) ShowPlace(*place);
  UpdateHistoryCommands();
}

void SetListsController::UpdateHistoryCommands() {
  Back_Menu->setEnabled(history_.CanGoBack());
  Forward_Menu->setEnabled(history_.CanGoForward());
  Recent_Menu->setEnabled(!history_.RecentTexts().empty());
}

// Rebuilt each time the menu opens, with at most as many entries as kRecentKeys has letters. Each
// entry gets '&' and its letter as its access key.
void SetListsController::FillRecentMenu() {
  Recent_Menu->clear();
  const std::vector<setlist::TextRef>& recent = history_.RecentTexts();
  for (std::size_t at = 0; at < recent.size() && at < static_cast<std::size_t>(kRecentKeys.size()); ++at) {
    const setlist::TextRef text = recent[at];
    QString caption = TextCaption(text);
    // Ampersands in names are doubled, so they show as text and do not take the access key.
    caption.replace('&', "&&");
    QAction* action = Recent_Menu->addAction(QString("&") + kRecentKeys[static_cast<qsizetype>(at)] + "  " + caption);
    // The text is captured by value, so the entry stays valid even after the history changes.
    connect(action, &QAction::triggered, this, [this, text] { ShowText(text); });
  }
}

void SetListsController::LoadRecentTexts() {
  std::vector<setlist::TextRef> texts;
  // Settings keys run from 1 to kMaxRecentTexts. A value that RecentTextFromValue cannot read is
  // skipped, and the later entries move up.
  for (std::size_t at = 1; at <= setlist::kMaxRecentTexts; ++at) {
    const std::string value = ReadSettingStr(settings_, kRecentTextsKey, std::to_string(at));
    if (const auto text = setlist::RecentTextFromValue(value)) texts.push_back(*text);
  }
  history_.SetRecentTexts(std::move(texts));
  UpdateHistoryCommands();
}

void SetListsController::SaveRecentTexts() {
  if (!recentChanged_) return;
  // Every slot from 1 to kMaxRecentTexts is written within one batch of the registry store. Slots
  // past the list's end get empty strings, so entries left by a longer list are overwritten.
  const RegistryStore::Batch batch(settings_.Registry());
  const std::vector<setlist::TextRef>& recent = history_.RecentTexts();
  for (std::size_t at = 0; at < setlist::kMaxRecentTexts; ++at) {
    WriteSettingStr(settings_, kRecentTextsKey, std::to_string(at + 1),
                    at < recent.size() ? setlist::RecentTextValue(recent[at]) : std::string());
  }
  recentChanged_ = false;
}

void SetListsController::UpdateStar() {
  const std::optional<setlist::TextRef> text = TextInView();
  bool favourite = false;
  // The star checks the favourites list only after the store has been loaded. Before that, showing
  // the star reads nothing from disk, and the star stays unchecked.
  if (text && loaded_) {
    const std::optional<std::size_t> list = store_.Find(FavouritesName());
    favourite = list && setlist::PlaceOf(store_.Lists()[*list].List, *text);
  }
  StarBt->setEnabled(text.has_value());
  StarBt->setChecked(favourite);
  StarBt->setText(favourite ? "★" : "☆");
  StarBt->setToolTip(favourite ? "Убрать из избранного (Ctrl+D)" : "Добавить в избранное (Ctrl+D)");
  Favourite_Menu->setChecked(favourite);
  Favourite_Menu->setEnabled(text.has_value());
  AddToList_Menu->setEnabled(text.has_value());
}

void SetListsController::ToggleFavourite() {
  EnsureLoaded();
  const std::optional<setlist::TextRef> text = TextInView();
  if (text) {
    // The favourites list is taken to be present once the store has been loaded.
    const std::size_t index = *store_.Find(FavouritesName());
    // Works on a copy of the list. The store takes the changed list through Replace, and any
    // failure is reported by Tell.
    setlist::SetList list = store_.Lists()[index].List;
    const std::optional<std::size_t> place = setlist::PlaceOf(list, *text);
    if (place) {
      list.Texts.erase(list.Texts.begin() + static_cast<std::ptrdiff_t>(*place));
    } else {
      list.Texts.push_back(*text);
    }
    Tell(store_.Replace(index, std::move(list)));
    // The status text says whether the text was removed or added, and it stays for 3000 ms.
    form_.Status->showMessage(place ? "Убрано из избранного" : "Добавлено в избранное", 3000);
  }
  UpdateStar();
}

void SetListsController::AddToList() {
  EnsureLoaded();
  const std::optional<setlist::TextRef> text = TextInView();
  if (!text) return;
  std::vector<std::string> names;
  int chosen = 0;
  for (const setlist::StoredList& stored : store_.Lists()) {
    // Preselects the list last added to, compared with SameName. With lists A, B and C, and
    // lastList_ matching B, chosen is 1.
    if (!lastList_.empty() && setlist::SameName(stored.List.Name, lastList_)) chosen = static_cast<int>(names.size());
    names.push_back(stored.List.Name);
  }
  TAddToListForm form(names, "Текст: " + TextCaption(*text), chosen, &form_);
  runModal_(form);
  if (form.result() != QDialog::Accepted) return;
  std::string name;
  // A new name typed in the dialog wins over the chosen list. NameProblem checks it before
  // ToCp1251 converts it.
  if (!form.NewName().isEmpty()) {
    if (const auto problem = setlist::NameProblem(form.NewName().toStdString())) {
      return ShowError("Это название не подходит: " + NameProblemText(*problem) + ".");
    }
    name = ToCp1251(form.NewName());
  } else if (form.ChosenList() >= 0 && form.ChosenList() < static_cast<int>(names.size())) {
    name = names[static_cast<std::size_t>(form.ChosenList())];
  } else {
    return;
  }
  std::optional<setlist::StoreFailure> failure;
  // An existing list gets the text appended at its end; a name that is not found makes a new list
  // holding only this text.
  if (const std::optional<std::size_t> index = store_.Find(name)) {
    setlist::SetList list = store_.Lists()[*index].List;
    list.Texts.push_back(*text);
    failure = store_.Replace(*index, std::move(list));
  } else {
    failure = store_.Add({name, {*text}});
  }
  Tell(failure);
  if (!failure) {
    // Remembered only after a successful store, for the next dialog's preselection and for the
    // lists window.
    lastList_ = name;
    form_.Status->showMessage("Добавлено в подборку «" + FromCp1251(name) + "»", 3000);
  }
  UpdateStar();
}

void SetListsController::OpenListsWindow() {
  // The files are read anew: what was changed by hand since is shown as it is now.
  loaded_ = false;
  EnsureLoaded();
  // The window opens on the walked list, or otherwise on the list last added to.
  TSetListsForm window(store_, host_, walk_ ? walk_->ListName : lastList_, &form_);
  runModal_(window);
  // An accepted window with a chosen place opens that text and starts a walk.
  if (window.result() == QDialog::Accepted && window.Opened()) OpenFromList(*window.Opened());
  UpdateStar();
}

void SetListsController::OpenFromList(const SetListPlace& place) {
  EnsureLoaded();
  const std::optional<std::size_t> list = store_.Find(place.ListName);
  // A missing list or an index past its end does nothing.
  if (!list || place.Text >= store_.Lists()[*list].List.Texts.size()) return;
  if (!ShowText(store_.Lists()[*list].List.Texts[place.Text])) return;
  // The walk starts only if the text was shown, and it keeps the list's name as stored.
  walk_ = SetListPlace{store_.Lists()[*list].List.Name, place.Text};
  ShowWalk();
}

void SetListsController::Step(int direction) {
  // Without a walk, the keys step through the album as the form does.
  if (!walk_) return form_.StepTrack(direction);
  const std::optional<std::size_t> list = store_.Find(walk_->ListName);
  // A walk whose list is gone, or one taken during a library update, ends and falls back to
  // stepping the album.
  if (!list || state_.UpdateRunning) {
    EndWalk();
    return form_.StepTrack(direction);
  }
  const setlist::SetList& texts = store_.Lists()[*list].List;
  // The list may have changed since (a text moved or removed): the place follows the text.
  std::size_t current = walk_->Text;
  const std::optional<setlist::TextRef> inView = TextInView();
  if (inView && (current >= texts.Texts.size() || !setlist::SameText(texts.Texts[current], *inView))) {
    // If the shown text has moved, its new index is used. If it is gone, the index is clamped to
    // the list's size: a walk at 7 in a list now 5 long steps from 5.
    current = setlist::PlaceOf(texts, *inView).value_or(std::min(current, texts.Texts.size()));
  }
  const std::optional<std::size_t> next = setlist::NextReadable(setlist::TextsInLibrary(state_.PakFile, texts), current, direction);
  // No readable text in that direction means the list's first or last text has been reached, and
  // the walk stays where it is.
  if (!next) {
    form_.Status->showMessage(direction > 0 ? "Это последний текст подборки" : "Это первый текст подборки", 3000);
    return;
  }
  const setlist::TextRef text = texts.Texts[*next];
  const std::string name = texts.Name;
  if (ShowText(text)) {
    // The walk moves only if the text was shown. The queued PageShown then finds the text on the
    // list and keeps the walk.
    walk_ = SetListPlace{name, *next};
    ShowWalk();
  }
}

void SetListsController::ShowWalk() {
  const std::optional<std::size_t> list = walk_ ? store_.Find(walk_->ListName) : std::nullopt;
  if (!list) return EndWalk();
  // The place is shown 1-based: index 0 in a list of 12 texts reads as 1 of 12.
  StatusWalk->setText(QString("Подборка «%1»: %2 из %3")
                          .arg(FromCp1251(store_.Lists()[*list].List.Name))
                          .arg(walk_->Text + 1)
                          .arg(store_.Lists()[*list].List.Texts.size()));
  StatusWalk->show();
}

// Clears the walk and hides its status label.
void SetListsController::EndWalk() {
  walk_.reset();
  StatusWalk->hide();
  StatusWalk->clear();
}

void SetListsController::PrintSongbook(const setlist::SetList& list) {
  std::vector<tlist> rows;
  rows.reserve(list.Texts.size());
  // Under the library's own names: a list written in other letter cases prints the same book.
  for (const setlist::TextRef& text : list.Texts) {
    // Texts that are not in the library are left out of the songbook.
    if (const std::optional<setlist::TextRef> stored = setlist::NamesInLibrary(state_.PakFile, text)) {
      rows.push_back({stored->Artist, stored->Album, stored->Track, {}});
    }
  }
  songbook::BookPlan plan = songbook::ComposeSearchBook(state_.PakFile, state_.HiddenArtists, rows, {});
  plan.Heading = list.Name;
  plan.Subheading = ToCp1251("Подборка");
  // Owned by the modal window in front, such as the lists window when printing from it, or
  // otherwise by the main form.
  QWidget* owner = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : &form_;
  // A plan with no texts gives an error and opens no dialog.
  if (plan.TextCount() == 0) return ShowError("В подборке нет текстов из библиотеки для песенника.");
  QtSaveDialogs dialogs(owner);
  TSongbookForm songbook(state_, std::move(plan), dialogs, owner);
  runModal_(songbook);
}

}  // namespace zelvo::ui
