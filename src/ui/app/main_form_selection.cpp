// The selection flow: artist, then album, then track.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/app/app_state.h"
#include "ui/app/cover_label.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

void TMainForm::ConnectSelectionFlow() {
  // Only the user's actions start a flow: the program fills the boxes without running them.
  connect(Artist, &QComboBox::activated, this, Guarded([this] {
            Artist->lineEdit()->setCursorPosition(0);  // a long name shows its beginning
            ArtistChange();
          }));
  // Typing runs the flow once the event is done: the box completes a typed beginning to a
  // whole name after this signal, and the flow must follow the name the box then shows.
  connect(Artist->lineEdit(), &QLineEdit::textEdited, this, Guarded([this] { ArtistChange(); }),
          Qt::QueuedConnection);
  connect(Album, &QComboBox::activated, this, Guarded([this] {
            Album->lineEdit()->setCursorPosition(0);
            AlbumChange();
          }));
  connect(Album->lineEdit(), &QLineEdit::textEdited, this, Guarded([this] { AlbumChange(); }),
          Qt::QueuedConnection);
  // Only the user's choice shows a track: the focus coming back to the list, or the program
  // setting its row, opens no text.
  connect(Track, &TTextListBox::Picked, this, Guarded([this] { TrackClick(); }));
  connect(Track, &QListWidget::itemDoubleClicked, this, Guarded([this] { TrackDblClick(); }));
  connect(InfoArBt, &QToolButton::clicked, this, Guarded([this] { InfoArBtClick(); }));
  connect(DetailBt, &QPushButton::clicked, this, [this] { DetailBtClick(); });
  connect(ImageAlbum, &CoverLabel::clicked, this, Guarded([this] { ImageAlbumClick(); }));
  connect(SaveFileBt, &QPushButton::clicked, this, Guarded([this] { SaveFileBtClick(); }));
  connect(FindBt, &QPushButton::clicked, this, [this] { FindBtClick(); });
  connect(UpBt, &QToolButton::clicked, this, [this] { UpBtClick(); });
  connect(ViewText, &ui::TextView::HotSpotClick, this,
          [this](const QString& target) { ViewTextHotSpotClick(target); });
}

void TMainForm::ArtistChange() {
  ClearTextPane();
  ShowArtistPage();
  FillAlbumBox();
  FillTrackList();
}

void TMainForm::AlbumChange() {
  ClearTextPane();
  FillTrackList();
}

void TMainForm::TrackClick() {
  const int index = Track->currentRow();
  if (index == state_.CurrentTrackIndex || index == -1) return;
  if (!Track->IsSeparatorRow(index)) {
    ShowTrack();
    SetSaveEnabled(true, true);
  } else {
    // A separator line of the album's list.
    ViewText->Clear();
    SetSaveEnabled(false, false);
  }
  state_.CurrentTrackIndex = index;
}

void TMainForm::TrackDblClick() {
  if (SaveFileBt->isEnabled()) SaveFileBtClick();
}

void TMainForm::SetSaveEnabled(bool buttonEnabled, bool menuEnabled) {
  SaveFileBt->setEnabled(buttonEnabled);
  SaveText_Menu->setEnabled(menuEnabled);
}

QString TMainForm::ArtistText() const { return Artist->currentText(); }
QString TMainForm::AlbumText() const { return Album->currentText(); }
std::string TMainForm::ArtistBytes() const { return ToCp1251(ArtistText()); }
std::string TMainForm::AlbumBytes() const { return ToCp1251(AlbumText()); }

std::string TMainForm::SelectedTrackItem() const {
  // The current item, not the selected one: a mouse press makes the item current before it
  // selects it, and the track is shown at that moment.
  const QListWidgetItem* item = Track->currentItem();
  if (item == nullptr) return {};
  return ToCp1251(item->text());
}

}  // namespace zelvo
