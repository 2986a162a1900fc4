#pragma once
// The "Файл" menu's commands on whole libraries: open one, the recent ones, create one,
// import song files into it and export its texts.
// They change which library the program shows; the main window is told to build every
// view anew.
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "core/app/app_state.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace zelvo::ui {

struct LibraryCommandsSetup {
  AppState* State = nullptr;
  SettingsStore* Settings = nullptr;
  MessageDialog* Messages = nullptr;
  QWidget* Owner = nullptr;                      // the main window: the dialogs' parent
  std::function<void(QDialog&)> RunModal;        // shows a secondary window modally
  std::function<void()> LibraryChanged;          // another library is open: every view anew
  // Runs a change of the library file: whatever reads the library in the background stops
  // first and starts again on what the change left.
  std::function<void(const std::function<void()>&)> AroundLibraryChange;
  // The artist and album in view (windows-1251), for the export.
  std::function<std::pair<std::string, std::string>()> AlbumInView;
};

class LibraryCommands : public QObject {
  Q_OBJECT

 public:
  // Puts the commands at the top of `fileMenu`.
  LibraryCommands(LibraryCommandsSetup setup, QMenu* fileMenu);

  QAction* OpenLibrary_Menu = nullptr;
  QMenu* RecentLibraries_Menu = nullptr;
  QAction* CreateLibrary_Menu = nullptr;
  QAction* ImportTexts_Menu = nullptr;
  QAction* ExportTexts_Menu = nullptr;

  void OpenLibrary_MenuClick();
  void CreateLibrary_MenuClick();
  void ImportTexts_MenuClick();
  void ExportTexts_MenuClick();
  // Makes an empty library (its welcome page, version and score) and opens it.
  bool CreateLibraryFile(const QString& file);
  // Opens `file` in place of the library in use; false (with its message shown) when it
  // cannot be opened, and the library in use stays.
  bool OpenLibraryFile(const QString& file);

 private:
  void FillRecentMenu();
  QString ChooseFile(const QString& title, bool forSaving);

  LibraryCommandsSetup setup_;
};

}  // namespace zelvo::ui
