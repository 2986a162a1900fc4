// The save action of the button, the menu item and the double click on a track.
#include <QListWidget>

#include "core/app/app_state.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_text_action.h"

namespace zelvo {

void TMainForm::SaveFileBtClick() {
  SaveSelection selection{ArtistBytes(), AlbumBytes(), std::nullopt};
  const std::string track = SelectedTrackItem();
  if (!track.empty()) selection.TrackItem = track;
  RunSaveAction(selection);
}

void TMainForm::RunSaveAction(const SaveSelection& selection) {
  if (setup_.TextSaveDialogs != nullptr) {
    SaveTextAction(state_, selection, *setup_.TextSaveDialogs);
  } else {
    QtSaveDialogs dialogs(this);
    SaveTextAction(state_, selection, dialogs);
  }
}

}  // namespace zelvo
