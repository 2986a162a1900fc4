#pragma once
// The search window "Поиск...": the title search (tab "Поиск текстов") looks for the query in
// the tracks' names, the phrase search (tab "Поиск фразы") for a phrase in their texts, both
// reduced to letters. The search runs on a thread of its own; the window shows the rows as
// they come, sorted by artist, with a progress bar, and one button starts and cancels it.
// Selecting a row shows the track in the main window; a double click saves it.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/app/app_state.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;

namespace zelvo {

class SearchResultModel;
class SearchWorker;

// What the window needs from the main window.
struct SearchFormHost {
  QLineEdit* FindEd = nullptr;                       // the main window's search box
  std::function<void(const tlist&)> ShowResult;      // show a row's track as the selected one
  std::function<void(const tlist&)> SaveResult;      // save the text shown for a row
  std::function<void(const QString&)> ShowError;     // a search that failed
};

class TSearchForm : public QDialog {
  Q_OBJECT
 public:
  TSearchForm(AppState& state, SearchFormHost host, QWidget* parent = nullptr);
  ~TSearchForm() override;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QLineEdit* FindEd_1 = nullptr;
  QCheckBox* Register_CheckBox_1 = nullptr;
  QPlainTextEdit* FindEd_2 = nullptr;
  QCheckBox* Register_CheckBox_2 = nullptr;
  QPushButton* FindBt = nullptr;
  QPushButton* Cancel = nullptr;
  QTableView* ResultList = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QStatusBar* Status = nullptr;
  QLabel* StatusText = nullptr;
  QMenu* FindEd_Menu = nullptr;
  QAction* Cut_EditMenu = nullptr;
  QAction* Copy_ArtistMenu = nullptr;
  QAction* Paste_ArtistMenu = nullptr;
  QAction* Delete_EditMenu = nullptr;
  QTimer Timer;

  SearchResultModel& Results() const { return *model_; }
  bool Searching() const { return worker_ != nullptr; }

  void FindBtClick();
  void FindEd_MenuPopup(QWidget* source);
  // Takes what the search found since the last call; the window's timer calls it.
  void CollectResults();

  // Forgets the remembered placement (tests start from a fresh program).
  static void ForgetPlacement();

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void FormCreate();
  void FormClose();
  void TimerTimer();
  void StartSearch();
  void FinishSearch();
  void SetStatusText();
  void RunEditCommand(QAction* action);
  void ResultListSelectItem();

  AppState& state_;
  SearchFormHost host_;
  SearchResultModel* model_ = nullptr;
  std::unique_ptr<SearchWorker> worker_;
  QTimer collectTimer_;
  bool activated_ = false;
  bool closed_ = false;
  QWidget* menuSource_ = nullptr;
};

}  // namespace zelvo
