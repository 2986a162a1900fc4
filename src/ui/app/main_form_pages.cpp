// The pages shown in the text view: a track, an artist, the library's welcome page.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/app/app_state.h"
#include "core/pages/library_pages.h"
#include "ui/app/elided_label.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

void TMainForm::ShowTrack() { ShowTrackText(SelectedTrackItem()); }

void TMainForm::ShowTrackText(const std::string& track) {
  if (track.empty()) return;
  const std::optional<std::string> page = MakeTrackPage(state_, ArtistBytes(), AlbumBytes(), track);
  QString suffix;
  if (page) {
    ViewText->LoadPage(*page);
    state_.PageKind = kTrackPage;
  } else {
    ViewText->ShowPlainText("Ошибка");
    suffix = " (Ошибка)";
  }
  StatusTrack->SetValue("  " + FromCp1251(state_.AlbumInfo.Artist) + "\\" + FromCp1251(state_.AlbumInfo.Album) +
                        "\\" + FromCp1251(track) + suffix);
}

bool TMainForm::ShowArtistPage() {
  const std::optional<std::string> page = MakeArtistPage(state_, ArtistBytes());
  if (!page) return false;
  ViewText->LoadPage(*page);
  RemoveArtistPicture(state_.ProgramInfo.TempPath);  // the view has read it
  Track->setCurrentRow(-1);
  Track->clearSelection();
  SetSaveEnabled(false, true);  // the artist's information can be saved as a page
  state_.PageKind = kArtistPage;
  return true;
}

void TMainForm::ShowLibraryPage() {
  const std::optional<std::string> page = MakeLibraryPage(state_);
  if (!page) return;
  ViewText->LoadPage(*page);
  state_.PageKind = kLibraryPage;
}

}  // namespace zelvo
