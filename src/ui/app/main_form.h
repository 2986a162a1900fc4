#pragma once
// The main window: artist, album and track lists on the left, the album information and
// cover at the top right, the text view below it, a status bar, the main menu, the popup
// menus and the tray icon. It drives the selection flow artist -> album -> track.
#include <QColor>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/songbook/book_plan.h"
#include "core/text/colour_text.h"
#include "ui/app/elided_label.h"
#include "ui/app/name_box.h"
#include "ui/app/startup_steps.h"

class QAction;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QToolButton;

namespace zelvo {

struct AppState;
class TTextListBox;
namespace ui {
class FindBar;
class TextView;
}
class FullScreenView;
class CoverLabel;
class MessageDialog;
class SaveDialogs;
class SettingsStore;
class VersionCheck;
struct SaveSelection;
struct tlist;
class CommandLine;

// Everything the window needs from outside, so that tests can run it on a library and a
// settings store of their own and script its dialogs.
struct MainFormSetup {
  AppState* State = nullptr;  // ProgramInfo.Path names the folder that holds the library
  SettingsStore* Settings = nullptr;
  MessageDialog* Messages = nullptr;
  SaveDialogs* TextSaveDialogs = nullptr;  // null: the real file dialogs
  bool SplashShown = false;                 // the splash window waits for the first activation
  std::function<void()> ReleaseSplash;      // hides and releases it
  bool TrayAvailable = true;                // false on a desktop without a tray
  // Shows a modal secondary window; null: QDialog::exec. Tests close them at once.
  std::function<void(QDialog&)> RunModal;
  // The switches -updatefile[path], -allupdate and -allversionupdate; null: none given.
  const CommandLine* Commands = nullptr;
  // Told as each step of the window's start ends; the program leaves it empty.
  StartupObserver StartupSteps;
};

QColor ToQColor(TColor color);

class LibraryReaders;

class TMainForm : public QMainWindow {
  Q_OBJECT
  friend class MainFormLink;  // what the settings window and the artist list reach

 public:
  explicit TMainForm(const MainFormSetup& setup, QWidget* parent = nullptr);
  ~TMainForm() override;

  // False when the library could not be opened: its message has been shown and the
  // program ends without saving the settings.
  bool LibraryOpened() const { return libraryOpened_; }

  // Controls that other windows read and write.
  NameBox* Artist = nullptr;
  NameBox* Album = nullptr;
  TTextListBox* Track = nullptr;
  QLineEdit* FindEd = nullptr;
  ui::TextView* ViewText = nullptr;
  QStatusBar* Status = nullptr;
  QLabel* StatusCount = nullptr;  // panel 0: the library's number of texts
  ElidedLabel* StatusTrack = nullptr;  // panel 1: the track shown
  QPushButton* SaveFileBt = nullptr;
  QAction* SaveText_Menu = nullptr;
  QPushButton* DetailBt = nullptr;
  CoverLabel* ImageAlbum = nullptr;
  ElidedLabel* ArL2 = nullptr;
  ElidedLabel* AlL2 = nullptr;
  ElidedLabel* YeL2 = nullptr;
  QGroupBox* ArtistGroup = nullptr;
  QGroupBox* AlbumGroup = nullptr;
  QGroupBox* TrackGroup = nullptr;
  QGroupBox* InfoGroup = nullptr;
  QGroupBox* TextGroup = nullptr;
  QToolButton* UpBt = nullptr;
  QToolButton* InfoArBt = nullptr;
  QToolButton* ListArBt = nullptr;
  QPushButton* FindBt = nullptr;
  QSystemTrayIcon* TrayIcon = nullptr;

  // Menus and their items.
  QMenu* Text_Menu = nullptr;
  QMenu* Edit_Menu = nullptr;
  QMenu* Tray_Menu = nullptr;
  QAction* Update_Menu = nullptr;
  QAction* Settings_Menu = nullptr;
  QAction* Statistic_Menu = nullptr;
  QAction* Exit_Menu = nullptr;
  QAction* Search_Menu = nullptr;
  QAction* SearchPhrase_Menu = nullptr;
  QAction* CheckVer_Menu = nullptr;
  QAction* NewsSite = nullptr;
  QAction* Site_Menu = nullptr;
  QAction* License_Menu = nullptr;
  QAction* About_Menu = nullptr;
  QAction* Copy_TextMenu = nullptr;
  QAction* SelectAll_TextMenu = nullptr;
  QAction* Cut_EditMenu = nullptr;
  QAction* Copy_ArtistMenu = nullptr;
  QAction* Paste_ArtistMenu = nullptr;
  QAction* Delete_EditMenu = nullptr;
  QAction* Restore_TrayMenu = nullptr;
  QAction* Exit_TrayMenu = nullptr;
  // Printing and PDF files (main_form_print.cpp).
  QAction* Print_Menu = nullptr;
  QAction* SavePdf_Menu = nullptr;
  QAction* SongbookAlbum_Menu = nullptr;
  QAction* SongbookArtist_Menu = nullptr;
  QAction* SongbookSearch_Menu = nullptr;

  // Reading: zoom, find in the text, full screen and the keys that move through the
  // library (main_form_reading.cpp).
  ui::FindBar* FindBar = nullptr;
  QLabel* StatusZoom = nullptr;  // the zoom, while it is not 100 %
  FullScreenView* FullScreen = nullptr;
  QAction* ZoomIn_Menu = nullptr;
  QAction* ZoomOut_Menu = nullptr;
  QAction* ZoomReset_Menu = nullptr;
  QAction* FullScreen_Menu = nullptr;
  QAction* Find_Menu = nullptr;
  QAction* FindNext_Menu = nullptr;
  QAction* FindPrevious_Menu = nullptr;
  QAction* NextTrack_Menu = nullptr;
  QAction* PreviousTrack_Menu = nullptr;
  QAction* NextAlbum_Menu = nullptr;
  QAction* PreviousAlbum_Menu = nullptr;
  QAction* NextArtist_Menu = nullptr;
  QAction* PreviousArtist_Menu = nullptr;
  QAction* FocusArtist_Menu = nullptr;
  QAction* Keys_Menu = nullptr;

  // The check for a new version or update: automatic after start-up, or from the menu.
  VersionCheck* VersionChecker = nullptr;

  // Catalogue operations, also run again by the update after it changed the library.
  void ClearTextPane();
  void ShowNoCover();
  void FillArtistBox();
  void FillAlbumBox();
  void FillTrackList();
  // Pages shown in the text view.
  void ShowTrack();
  // The text of the named track of the album in view, whether or not the list holds it.
  void ShowTrackText(const std::string& track);
  bool ShowArtistPage();
  void ShowLibraryPage();

  // Handlers of the selection flow and the commands.
  void ArtistChange();
  void AlbumChange();
  void TrackClick();
  void TrackDblClick();
  void InfoArBtClick();
  void DetailBtClick();
  void ImageAlbumClick();
  void SaveFileBtClick();
  void Settings_MenuClick();
  void ListArBtClick();
  // The search window: opened by the button, Enter in FindEd and the two menu items.
  void FindBtClick();
  void SearchPhrase_MenuClick();
  // A row of the search window (windows-1251 names): shown as the selected track, and saved.
  void ShowSearchResult(const tlist& result);
  void SaveSearchResult(const tlist& result);
  void Update_MenuClick();
  // The text in view printed or saved as PDF; songbooks of the album, the artist and the
  // last search's rows.
  void Print_MenuClick();
  void SavePdf_MenuClick();
  void SongbookAlbum_MenuClick();
  void SongbookArtist_MenuClick();
  void SongbookSearch_MenuClick();
  // After an update: the catalogue, totals and lists built anew, the artist and album
  // that were selected selected again (without regard to case) when they still exist.
  void ReloadAfterUpdate(const QString& artist, const QString& album);
  void Statistic_MenuClick();
  void Exit_MenuClick();
  void CheckVer_MenuClick();
  void NewsSiteClick();
  void Site_MenuClick();
  void License_MenuClick();
  void About_MenuClick();
  void ViewTextHotSpotClick(const QString& target);
  void UpBtClick();
  void Text_MenuPopup();
  void Edit_MenuPopup(QWidget* source);
  void Tray_MenuPopup();

  // Tray behaviour.
  void GoToTray();
  void RestoreFromTray();
  bool InTray() const { return inTray_; }
  void BringToFront();

  // The first activation's start-up steps; run once, from the first activation.
  void FirstActivation();

  // Applies ProgramInfo.Up to the text panel and the information panel.
  void ApplyLayout();

  // Reading commands.
  void SetZoom(int percent);
  void ZoomBy(int steps);
  void StepTrack(int direction);   // +1 next text of the list, -1 previous
  void StepAlbum(int direction);
  void StepArtist(int direction);
  void FocusArtist();
  void FullScreen_MenuClick();
  void Keys_MenuClick();
  // A text opened from the phrase search's results: where the phrase stands in it.
  void ShowFoundPhrase();

 signals:
  // The window has closed and saved the settings: the program ends.
  void Terminated();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a step that reads the library: an archive that fails to read (a damaged entry, a
  // disk error) is reported to the user instead of ending the program.
  void RunReadingLibrary(const std::function<void()>& step);
  // A handler that reads the library, run as above.
  template <typename Handler>
  auto Guarded(Handler handler) {
    return [this, handler] { RunReadingLibrary(handler); };
  }

  // What went wrong with the library file, in Russian.
  QString LibraryErrorText(const ArchiveError& error) const;
  void FormCreate();
  void FormClose();
  void SetDesignSize();
  void LoadStoredSettings();
  void StoreSettings();
  std::string StoredChosenArtist() const;
  void RunModal(QDialog& dialog);
  void CreateControls();
  void CreateInfoGroup();
  void CreateTextGroup();
  void CreateMenus();
  void CreatePrintMenu(QMenu* fileMenu);
  void CreateLibraryMenus(QMenu* fileMenu);  // main_form_library.cpp
  void UpdatePrintMenu();
  void RunSongbookForm(songbook::BookPlan plan);
  void CreateVersionCheck();
  void CreatePopupMenus();
  void CreateTray();
  void CreateReadingCommands();
  QMenu* CreateViewMenu();
  void AddKeysHelp();
  void LeaveFullScreen();
  bool SelectTrackFrom(int row, int direction);
  void StepBox(NameBox* box, int direction, void (TMainForm::*change)());
  void ConnectSelectionFlow();
  void PlaceControls();
  void OpenLibrary();
  void TellStartupStep(std::string_view step) const;
  void LoadPlacement();
  void SavePlacement();
  void SelectRememberedArtist();
  void ShowCover(const std::string& imageName, bool hasLargeCover);
  void ShowError(const QString& title, const QString& text);
  // The system's reason for an error number, in the words of the message dialogs.
  std::function<std::string(int)> ReasonText() const;
  // A cover that cannot pass through the temporary folder: told once a run.
  void ReportCoverFailure(const std::string& text, int systemError);
  void ShowInformation(const QString& title, const QString& text);
  void RunEditCommand(QAction* action);
  void SetSaveEnabled(bool buttonEnabled, bool menuEnabled);
  void RunSaveAction(const SaveSelection& selection);

  QString ArtistText() const;
  QString AlbumText() const;
  // The texts of the artist and album boxes as the library names them (windows-1251).
  std::string ArtistBytes() const;
  std::string AlbumBytes() const;
  std::string SelectedTrackItem() const;

  MainFormSetup setup_;
  AppState& state_;
  bool libraryOpened_ = false;
  bool firstActivationDone_ = false;
  bool inTray_ = false;
  bool exiting_ = false;
  bool closed_ = false;
  bool coverFailureReported_ = false;
  QWidget* editMenuSource_ = nullptr;
  LibraryReaders* libraryReaders_ = nullptr;  // a child
};

}  // namespace zelvo
