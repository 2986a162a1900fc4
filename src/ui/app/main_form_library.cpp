// The main window's part in the commands on libraries and texts: they live in their own
// folders and reach the window through the callbacks given here.
#include <QListWidgetItem>
#include <QMenuBar>

#include "core/app/app_state.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/edit/edit_commands.h"
#include "ui/library/library_commands.h"
#include "ui/search/library_readers.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

void TMainForm::CreateLibraryMenus(QMenu* fileMenu) {
  ui::LibraryCommandsSetup library;
  library.State = &state_;
  library.Settings = setup_.Settings;
  library.Messages = setup_.Messages;
  library.Owner = this;
  library.RunModal = [this](QDialog& dialog) { RunModal(dialog); };
  // Empty names are passed, so no earlier artist or album is asked to be selected again.
  library.LibraryChanged = [this] { RunReadingLibrary([this] { ReloadAfterUpdate({}, {}); }); };
  library.AlbumInView = [this] { return std::pair(ArtistBytes(), AlbumBytes()); };
  // The change is handed to libraryReaders_->AroundChange rather than run here.
  library.AroundLibraryChange = [this](const std::function<void()>& change) { libraryReaders_->AroundChange(change); };
  new ui::LibraryCommands(std::move(library), fileMenu);

  ui::EditCommandsSetup edits;
  edits.State = &state_;
  edits.Settings = setup_.Settings;
  edits.Messages = setup_.Messages;
  edits.Owner = this;
  edits.RunModal = [this](QDialog& dialog) { RunModal(dialog); };
  edits.PlaceInView = [this] {
    const QListWidgetItem* item = Track->currentItem();
    // A track name is given only when a track page is shown and the current row is a real track
    // rather than a separator; otherwise the name is empty.
    const bool textShown = state_.PageKind == kTrackPage && item != nullptr && !Track->IsSeparatorRow(Track->currentRow());
    return edit::TrackPlace{ArtistBytes(), AlbumBytes(), textShown ? ToCp1251(item->text()) : std::string()};
  };
  edits.ShowPlace = [this](const edit::TrackPlace& place) {
    // place is captured by reference, which holds only because RunReadingLibrary runs the step
    // before this lambda returns.
    RunReadingLibrary([this, &place] {
      ReloadAfterUpdate(FromCp1251(place.Artist), FromCp1251(place.Album));
      const QList<QListWidgetItem*> found = Track->findItems(FromCp1251(place.Track), Qt::MatchExactly);
      // With an empty name or no exact match, the reloaded album stays in view without a text.
      if (place.Track.empty() || found.isEmpty()) return;
      Track->setCurrentItem(found.front());
      ShowTrack();
    });
  };
  edits.AroundLibraryChange = [this](const std::function<void()>& change) { libraryReaders_->AroundChange(change); };
  auto* editCommands = new ui::EditCommands(std::move(edits), this);
  // The edit menu goes before the menu bar's second entry. value returns null when there are fewer
  // entries, and insertMenu then appends it.
  menuBar()->insertMenu(menuBar()->actions().value(1), editCommands->Menu);
}

}  // namespace zelvo
