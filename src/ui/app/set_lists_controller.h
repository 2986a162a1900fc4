#pragma once
// Set lists and the reading history in the main window: the menu "Подборки", Ctrl+D and the
// star beside the text for "Избранное", the walk through a list with the keys of the next
// and previous text, its place in the status bar, and back and forward through what was
// read (Alt+Left, Alt+Right, the mouse's side buttons, "Недавние тексты" in "Вид"). The main
// window only makes it; everything else is here.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "core/setlist/reading_history.h"
#include "core/setlist/set_list_store.h"
#include "ui/setlist/set_lists_form.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QToolButton;

namespace zelvo {

struct AppState;
class MessageDialog;
class SettingsStore;
class TMainForm;

namespace ui {

// The settings key of the last texts read.
inline constexpr std::string_view kRecentTextsKey = "RecentTexts";

class SetListsController : public QObject {
  Q_OBJECT

 public:
  SetListsController(TMainForm& form, AppState& state, SettingsStore& settings, MessageDialog& messages,
                     std::function<void(QDialog&)> runModal);

  QMenu* Lists_Menu = nullptr;
  QAction* Favourite_Menu = nullptr;
  QAction* AddToList_Menu = nullptr;
  QAction* ListsWindow_Menu = nullptr;
  QAction* Back_Menu = nullptr;
  QAction* Forward_Menu = nullptr;
  QMenu* Recent_Menu = nullptr;
  QToolButton* StarBt = nullptr;
  QLabel* StatusWalk = nullptr;  // "Подборка «…»: 3 из 12" while a list is walked

  setlist::SetListStore& Store();
  // The text in view, by the names of the library; nothing when no text is shown.
  std::optional<setlist::TextRef> TextInView() const;

  void ToggleFavourite();
  void AddToList();
  void OpenListsWindow();
  // Shows the text of the list and walks the list from it.
  void OpenFromList(const SetListPlace& place);
  // The next (+1) or previous (-1) text of the list walked, else of the album's list.
  void Step(int direction);
  void GoBack();
  void GoForward();
  // The questions and file choices of the windows; tests answer them.
  SetListsHost& Host() { return host_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenu();
  void CreateHistoryCommands();
  void CreateStar();
  void ConnectWalkKeys();
  void MakeRealHost();
  void EnsureLoaded();
  void PageShown();
  std::optional<setlist::ReadPlace> PlaceInView() const;
  bool ShowText(const setlist::TextRef& text);
  void ShowPlace(const setlist::ReadPlace& place);
  void UpdateStar();
  void UpdateHistoryCommands();
  void ShowWalk();
  void EndWalk();
  void FillRecentMenu();
  void LoadRecentTexts();
  void SaveRecentTexts();
  void PrintSongbook(const setlist::SetList& list);
  void ShowError(const QString& text);
  void Tell(const std::optional<setlist::StoreFailure>& failure);

  TMainForm& form_;
  AppState& state_;
  SettingsStore& settings_;
  MessageDialog& messages_;
  std::function<void(QDialog&)> runModal_;
  SetListsHost host_;
  setlist::SetListStore store_;
  bool loaded_ = false;
  setlist::ReadingHistory history_;
  bool recentChanged_ = false;
  std::optional<setlist::ReadPlace> replaying_;  // shown from the history: not a new step
  std::optional<setlist::TextRef> opened_;       // the text this controller showed last
  std::optional<SetListPlace> walk_;             // the list walked and the place in it
  std::string lastList_;                          // the list a text was added to last
  QPointer<QWidget> arrow_;                       // the arrow above the text, the star's place
  QPointer<QWidget> fullScreen_;
};

// Makes the controller for the main window; it lives as the window's child.
SetListsController* AttachSetLists(TMainForm& form, AppState& state, SettingsStore& settings, MessageDialog& messages,
                                   std::function<void(QDialog&)> runModal);

}  // namespace ui
}  // namespace zelvo
