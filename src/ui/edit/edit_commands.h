#pragma once
// The "Правка" menu: a new text, the text in view changed or deleted, the album's details.
// Each change is written through the library's editing engine off the interface thread; the
// main window then shows the text (or album) where the user was.
#include <QObject>
#include <QString>
#include <functional>

#include "core/app/app_state.h"
#include "core/library/edit/library_edit.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace zelvo::ui {

struct EditCommandsSetup {
  AppState* State = nullptr;
  SettingsStore* Settings = nullptr;
  MessageDialog* Messages = nullptr;
  QWidget* Owner = nullptr;  // the main window
  std::function<void(QDialog&)> RunModal;
  // The artist and album in view (windows-1251) and the track shown; Track empty when the
  // view shows no text.
  std::function<edit::TrackPlace()> PlaceInView;
  // The library has changed: every view anew, on this album and (when not empty) this text.
  std::function<void(const edit::TrackPlace&)> ShowPlace;
  // Runs a change of the library file: whatever reads the library in the background stops
  // first and starts again on what the change left.
  std::function<void(const std::function<void()>&)> AroundLibraryChange;
};

class EditCommands : public QObject {
  Q_OBJECT

 public:
  // Makes the menu; the caller puts it in the menu bar.
  explicit EditCommands(EditCommandsSetup setup, QWidget* parent);

  QMenu* Menu = nullptr;
  QAction* NewText_Menu = nullptr;
  QAction* ChangeText_Menu = nullptr;
  QAction* DeleteText_Menu = nullptr;
  QAction* AlbumDetails_Menu = nullptr;

  void NewText_MenuClick();
  void ChangeText_MenuClick();
  void DeleteText_MenuClick();
  void AlbumDetails_MenuClick();

 private:
  void UpdateMenu();
  // Runs the change while the window waits; tells a failure. The result's Saved places.
  edit::EditResult Commit(const std::function<edit::EditResult(TPAKFile&, const std::string&)>& change);
  void EditSong(const QString& title, const songs::Song& song, const std::optional<edit::TrackPlace>& replacing);

  EditCommandsSetup setup_;
};

}  // namespace zelvo::ui
