#pragma once
// The artist list: the library's visible artists with their text counts, narrowed by an
// initial letter or a typed beginning of the name. Selecting a row shows that artist in
// the main window; "Скрыть" hides an artist from the library view, "Скрытые" brings
// hidden artists back. The window's place and scroll position last for the run.
#include <QDialog>
#include <functional>
#include <vector>

#include "ui/windows/remembered_placement.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace zelvo {

struct AppState;
class ArtistTableModel;
class LinkLabel;
class MainWindowLink;
class MessageDialog;
class SettingsStore;
class THiddenForm;

// Where the artist list was when it last closed; kept in memory for the run only. The
// scroll position is AppState::ArtistListScroll.
using ArtistListPlacement = WindowPlacement;

// The placement shared by every artist list of the run.
ArtistListPlacement& RunArtistListPlacement();

// The captions of the letter panel, row by row.
const std::vector<std::vector<QString>>& ArtistLetterRows();

struct ListArtistsSetup {
  AppState* State = nullptr;
  SettingsStore* Settings = nullptr;  // the hidden list is saved here at each change
  MessageDialog* Messages = nullptr;
  MainWindowLink* MainWindow = nullptr;
  ArtistListPlacement* Placement = nullptr;  // null: the run's shared placement
};

class TListArtistsForm : public QDialog {
  Q_OBJECT
 public:
  TListArtistsForm(const ListArtistsSetup& setup, QWidget* owner);
  ~TListArtistsForm() override;

  QFrame* Shape1 = nullptr;
  std::vector<LinkLabel*> LetterLabels;
  QLabel* FindLabel = nullptr;
  QLineEdit* FindEdit = nullptr;
  QTableView* List = nullptr;
  ArtistTableModel* Artists = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* HiddenBt = nullptr;
  QPushButton* CloseBt = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* N1 = nullptr;
  QMenu* FindEd_Menu = nullptr;
  QAction* Cut_EditMenu = nullptr;
  QAction* Copy_ArtistMenu = nullptr;
  QAction* Paste_ArtistMenu = nullptr;
  QAction* Delete_EditMenu = nullptr;

  // Shows the hidden-artist window modally and gives its result: exec() unless replaced
  // (tests act in the window in its place).
  std::function<int(THiddenForm&)> RunHidden;

  // Lists the artists that pass `filter` and writes the two count lines.
  void FillArtistTable(const QString& filter);
  void LabelClick(const LinkLabel* label);
  void ListSelectItem(int row);
  void N1Click();
  void HiddenBtClick();
  void PopupMenuPopup();
  void FindEd_MenuPopup();

  // Every way of closing ends here; it stores the placement and the scroll position.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateLetterPanel();
  void CreateTable();
  void CreateMenus();
  void LayOut();
  // After the hidden list changed: the catalogue again from the library, the table and the
  // main window's lists, with `artist` and `album` chosen again where they still exist
  // (empty: the first ones).
  void RebuildCatalogue(const QString& artist, const QString& album);
  // A library read that fails while the main window follows is reported, not thrown.
  template <typename Action>
  void ReportingFailures(Action action);

  ListArtistsSetup setup_;
  AppState& state_;
  MainWindowLink& main_;
  ArtistListPlacement& placement_;
  bool scrollRestored_ = false;
};

}  // namespace zelvo
