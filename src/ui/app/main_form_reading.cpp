// Reading comfort: the zoom of the text view, the find bar, the text alone on the whole
// screen, the keys that move through the library, and the window that lists every key.
// All of it is added to the window: the specified controls and menus stay as they are.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "core/app/app_state.h"
#include "core/pages/zoom_steps.h"
#include "ui/app/full_screen_view.h"
#include "ui/app/keys_form.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/find_bar.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {
namespace {

// Creates a menu command with an object name and every given key. Qt treats the first key of the
// list as the primary one, which the menu displays.
QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcuts(keys);
  return action;
}

// Finds a top-level menu by its title with mnemonic ampersands removed, so "&Справка" matches
// "Справка"; returns nullptr when no menu has that title.
QAction* MenuNamed(const QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions())
    if (action->menu() != nullptr && QString(action->text()).remove('&') == title) return action;
  return nullptr;
}

// The index of the box's item that its text names, else its current index.
int ShownIndex(const QComboBox* box) {
  // A typed text equal to item 3 gives 3. A text matching no item falls back to currentIndex,
  // which can be -1, so stepping forward from it gives item 0.
  const int named = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  return named >= 0 ? named : box->currentIndex();
}

}  // namespace

void TMainForm::CreateReadingCommands() {
  // The find bar is parented to the text view, so it goes along with the view when the view moves
  // into the full-screen window.
  FindBar = new ui::FindBar(ViewText);
  StatusZoom = new QLabel(Status);
  StatusZoom->setObjectName("StatusZoom");
  StatusZoom->setAccessibleDescription("Масштаб текста");
  // Stays hidden until SetZoom sets a zoom other than the normal one.
  StatusZoom->hide();
  Status->addPermanentWidget(StatusZoom);
  FullScreen = new FullScreenView(this);
  connect(FullScreen, &FullScreenView::LeaveRequested, this, [this] { LeaveFullScreen(); });

  // Keys_Menu must exist before it is added to FullScreen below, so AddKeysHelp runs first.
  QMenu* viewMenu = CreateViewMenu();
  AddKeysHelp();
  // The commands work in the full-screen window as well.
  FullScreen->addActions(viewMenu->actions());
  // Keys_Menu sits in the help menu, not the View menu, so it is added on its own.
  FullScreen->addAction(Keys_Menu);

  connect(ViewText, &ui::TextView::ZoomWheel, this, [this](int steps) { ZoomBy(steps); });
  // The title is followed only while the full-screen window holds the view.
  connect(ViewText, &ui::TextView::PageShown, this, [this] {
    if (FullScreen->View() != nullptr) FullScreen->SetTitle(ViewText->documentTitle());
  });
}

QMenu* TMainForm::CreateViewMenu() {
  auto* viewMenu = new QMenu("&Вид", this);
  viewMenu->setObjectName("View_Menu");
  // Placed before the help menu; a null "before" action appends the menu at the end.
  menuBar()->insertMenu(MenuNamed(menuBar(), "Справка"), viewMenu);

  // Both Ctrl++ and Ctrl+= zoom in.
  ZoomIn_Menu = AddCommand(viewMenu, "ZoomIn_Menu", "&Увеличить", {QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")});
  ZoomOut_Menu = AddCommand(viewMenu, "ZoomOut_Menu", "У&меньшить", {QKeySequence("Ctrl+-")});
  ZoomReset_Menu = AddCommand(viewMenu, "ZoomReset_Menu", "&Обычный размер", {QKeySequence("Ctrl+0")});
  viewMenu->addSeparator();
  FullScreen_Menu = AddCommand(viewMenu, "FullScreen_Menu", "Во весь &экран", {QKeySequence("F11")});
  viewMenu->addSeparator();
  Find_Menu = AddCommand(viewMenu, "Find_Menu", "&Найти в тексте...", {QKeySequence("Ctrl+F")});
  FindNext_Menu = AddCommand(viewMenu, "FindNext_Menu", "Найти &далее", {QKeySequence("F3")});
  FindPrevious_Menu = AddCommand(viewMenu, "FindPrevious_Menu", "Найти &ранее", {QKeySequence("Shift+F3")});
  viewMenu->addSeparator();
  NextTrack_Menu = AddCommand(viewMenu, "NextTrack_Menu", "&Следующий текст", {QKeySequence("Ctrl+PgDown")});
  PreviousTrack_Menu = AddCommand(viewMenu, "PreviousTrack_Menu", "&Предыдущий текст", {QKeySequence("Ctrl+PgUp")});
  NextAlbum_Menu = AddCommand(viewMenu, "NextAlbum_Menu", "Следующий &альбом", {QKeySequence("Ctrl+Shift+PgDown")});
  PreviousAlbum_Menu =
      AddCommand(viewMenu, "PreviousAlbum_Menu", "Предыдущий а&льбом", {QKeySequence("Ctrl+Shift+PgUp")});
  NextArtist_Menu = AddCommand(viewMenu, "NextArtist_Menu", "Следующий &исполнитель", {QKeySequence("Alt+PgDown")});
  PreviousArtist_Menu =
      AddCommand(viewMenu, "PreviousArtist_Menu", "Предыдущий исполни&тель", {QKeySequence("Alt+PgUp")});
  FocusArtist_Menu = AddCommand(viewMenu, "FocusArtist_Menu", "К &выбору исполнителя", {QKeySequence("Ctrl+L")});

  connect(ZoomIn_Menu, &QAction::triggered, this, [this] { ZoomBy(1); });
  connect(ZoomOut_Menu, &QAction::triggered, this, [this] { ZoomBy(-1); });
  connect(ZoomReset_Menu, &QAction::triggered, this, [this] { SetZoom(kZoomNormal); });
  connect(FullScreen_Menu, &QAction::triggered, this, [this] { FullScreen_MenuClick(); });
  connect(Find_Menu, &QAction::triggered, this, [this] { FindBar->Open(); });
  connect(FindNext_Menu, &QAction::triggered, this, [this] { FindBar->Next(); });
  connect(FindPrevious_Menu, &QAction::triggered, this, [this] { FindBar->Previous(); });
  connect(NextTrack_Menu, &QAction::triggered, this, [this] { StepTrack(1); });
  connect(PreviousTrack_Menu, &QAction::triggered, this, [this] { StepTrack(-1); });
  connect(NextAlbum_Menu, &QAction::triggered, this, [this] { StepAlbum(1); });
  connect(PreviousAlbum_Menu, &QAction::triggered, this, [this] { StepAlbum(-1); });
  connect(NextArtist_Menu, &QAction::triggered, this, [this] { StepArtist(1); });
  connect(PreviousArtist_Menu, &QAction::triggered, this, [this] { StepArtist(-1); });
  connect(FocusArtist_Menu, &QAction::triggered, this, [this] { FocusArtist(); });
  return viewMenu;
}

// "Клавиши" heads the help menu, where a desktop program keeps its help.
void TMainForm::AddKeysHelp() {
  // Dereferences the result directly, so a "Справка" menu must already exist on the menu bar.
  QMenu* helpMenu = MenuNamed(menuBar(), "Справка")->menu();
  // For an empty help menu value(0) gives nullptr, and insertAction with nullptr appends the
  // action.
  QAction* first = helpMenu->actions().value(0);
  Keys_Menu = new QAction("&Клавиши", this);
  Keys_Menu->setObjectName("Keys_Menu");
  Keys_Menu->setShortcut(QKeySequence("F1"));
  helpMenu->insertAction(first, Keys_Menu);
  helpMenu->insertSeparator(first);
  connect(Keys_Menu, &QAction::triggered, this, [this] { Keys_MenuClick(); });
}

void TMainForm::SetZoom(int percent) {
  // The value goes through UsableZoom before it is stored, shown or used to set the menu states.
  percent = UsableZoom(percent);
  // The full screen keeps a zoom of its own.
  const bool fullScreen = FullScreen->View() != nullptr;
  (fullScreen ? state_.FullScreenZoom : state_.TextZoom) = percent;
  if (fullScreen) FullScreen->SetTitleZoom(percent);
  ViewText->SetZoom(percent);
  StatusZoom->setText(QString("Масштаб: %1 %").arg(percent));
  StatusZoom->setVisible(percent != kZoomNormal);
  // At the bounds the matching command is disabled, for its keys as well as its menu item.
  ZoomIn_Menu->setEnabled(percent < kZoomMaximum);
  ZoomOut_Menu->setEnabled(percent > kZoomMinimum);
}

// Steps from the view's own zoom, so the wheel and the keys act on whichever window holds the
// view.
void TMainForm::ZoomBy(int steps) { SetZoom(ZoomStep(ViewText->Zoom(), steps)); }

// The first text of the list from `row` on in `direction`, divider lines passed over;
// selecting it shows it as a click does.
bool TMainForm::SelectTrackFrom(int row, int direction) {
  // Walks in the direction until a row that is not a separator is found. With rows track,
  // separator, track, a start at row 1 going forward selects row 2. A start outside the list, such
  // as -1, returns false at once.
  for (; row >= 0 && row < Track->count(); row += direction) {
    if (!Track->IsSeparatorRow(row)) {
      Track->setCurrentRow(row);
      TrackClick();  // a key of the user's picks the text as a click does
      return true;
    }
  }
  return false;
}

void TMainForm::StepTrack(int direction) {
  RunReadingLibrary([this, direction] {
    const int current = Track->currentRow();
    // With no current row, forward starts at row 0 and backward at the last row; with 5 rows,
    // going backward starts at row 4.
    const int from = current >= 0 ? current + direction : (direction > 0 ? 0 : Track->count() - 1);
    if (SelectTrackFrom(from, direction)) return;
    // Past the end of the album: on into the next (or back into the previous) album.
    for (int album = ShownIndex(Album) + direction; album >= 0 && album < Album->count(); album += direction) {
      Album->setCurrentIndex(album);
      AlbumChange();
      // The start row is read after AlbumChange refilled the list, so count() is the new album's
      // count.
      if (SelectTrackFrom(direction > 0 ? 0 : Track->count() - 1, direction)) return;
    }
  });
}

// The neighbouring item of the box chosen as the user chooses it, its flow run.
void TMainForm::StepBox(NameBox* box, int direction, void (TMainForm::*change)()) {
  const int item = ShownIndex(box) + direction;
  // At the first or last item nothing runs, not even RunReadingLibrary. With 3 albums and item 2
  // shown, a forward step gives 3 and returns.
  if (item < 0 || item >= box->count()) return;
  RunReadingLibrary([this, box, item, change] {
    box->setCurrentIndex(item);
    // As in the activated handler, a long name shows its beginning.
    box->lineEdit()->setCursorPosition(0);
    (this->*change)();
  });
}

void TMainForm::StepAlbum(int direction) { StepBox(Album, direction, &TMainForm::AlbumChange); }

void TMainForm::StepArtist(int direction) { StepBox(Artist, direction, &TMainForm::ArtistChange); }

void TMainForm::FocusArtist() {
  // The artist box is in the main window, so the full screen is left before focusing it.
  if (FullScreen->View() != nullptr) LeaveFullScreen();
  Artist->setFocus(Qt::ShortcutFocusReason);
  Artist->lineEdit()->selectAll();
}

void TMainForm::FullScreen_MenuClick() {
  // The same command enters and leaves the full screen.
  if (FullScreen->View() != nullptr) {
    LeaveFullScreen();
    return;
  }
  // The title in the user's font and title colour, somewhat larger than the text.
  QFont titleFont(FromCp1251(state_.FontInfo.FontName));
  // A size of 10 gives 14 points; a size of 0 or less counts as 1 and gives 1.4.
  titleFont.setPointSizeF(std::max(1, state_.FontInfo.FontSize) * 1.4);
  titleFont.setBold(true);
  FullScreen->SetTitleFont(titleFont);
  FullScreen->TitleLabel->setStyleSheet(QString("color: %1").arg(ToQColor(state_.FontInfo.ColorName).name()));
  const QString title = ViewText->documentTitle();
  // A page without a document title is headed by the artist box's text.
  FullScreen->Enter(ViewText, title.isEmpty() ? Artist->currentText() : title);
  // Runs after Enter, so FullScreen->View() is set and the full-screen zoom is applied.
  SetZoom(state_.FullScreenZoom);
}

void TMainForm::LeaveFullScreen() {
  ui::TextView* view = FullScreen->Release();
  // A null view means the full screen was not holding it, and nothing else is done.
  if (view == nullptr) return;
  view->setParent(TextGroup);
  view->show();
  FullScreen->hide();
  // SetZoom chooses between the two zooms by FullScreen->View(), so it comes after Release.
  SetZoom(state_.TextZoom);
  // The view is back in TextGroup and is laid out again with the other controls.
  PlaceControls();
  activateWindow();
  view->setFocus(Qt::OtherFocusReason);
}

void TMainForm::Keys_MenuClick() {
  std::vector<KeyRow> rows;
  // Only actions with keys are listed, and submenus are not walked. The songbook items, which have
  // no keys, do not appear.
  const auto addMenu = [&rows](const QMenu* menu) {
    for (const QAction* action : menu->actions()) {
      if (action->shortcuts().isEmpty()) continue;
      QStringList keys;
      // NativeText gives the keys as the platform displays them.
      for (const QKeySequence& key : action->shortcuts()) keys << key.toString(QKeySequence::NativeText);
      QString caption = action->text();
      // "..." is removed before '&', so "&Найти в тексте..." becomes "Найти в тексте".
      caption.remove("...").remove('&');
      rows.push_back({keys.join(", "), caption});
    }
  };
  for (const QAction* menu : menuBar()->actions())
    if (menu->menu() != nullptr) addMenu(menu->menu());
  // Text_Menu is not walked as part of the menu bar, so its keys are added here.
  addMenu(Text_Menu);
  // Keys handled outside any action are listed by hand.
  rows.push_back({"Ctrl+колесо мыши", "Увеличить или уменьшить текст"});
  rows.push_back({"Enter", "Поиск текстов (в поле поиска под списком текстов)"});
  rows.push_back({"Enter, Shift+Enter", "Найти далее, найти ранее (в строке поиска по тексту)"});
  rows.push_back({"Esc", "Закрыть строку поиска по тексту; выйти из режима «Во весь экран»"});
  TKeysForm keys(rows, this);
  RunModal(keys);
}

void TMainForm::ShowFoundPhrase() {
  if (state_.FoundPhrase.empty()) return;
  FindBar->ShowPhrase(FromCp1251(state_.FoundPhrase), state_.FoundPhraseCaseSensitive);
}

}  // namespace zelvo
