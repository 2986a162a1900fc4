// The search window's place in the main window: opening it, and showing or saving a row.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/app_state.h"
#include "core/pages/save_text.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/search/search_form.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

void TMainForm::FindBtClick() {
  SearchFormHost host;
  host.FindEd = FindEd;
  host.ShowResult = [this](const tlist& result) {
    Guarded([this, &result] {
      ShowSearchResult(result);
      ShowFoundPhrase();
    })();
  };
  host.SaveResult = [this](const tlist& result) { Guarded([this, &result] { SaveSearchResult(result); })(); };
  host.ShowError = [this](const QString& text) { ShowError("Ошибка!", text); };
  TSearchForm search(state_, host, this);
  RunModal(search);
}

void TMainForm::SearchPhrase_MenuClick() {
  state_.SearchTabRequest = 1;
  FindBtClick();
}

namespace {

// Puts the text into an editable box, choosing the item of exactly that text when there is one.
void SetBoxText(QComboBox* box, const QString& text) {
  const int item = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (item >= 0) box->setCurrentIndex(item);
  box->setEditText(text);
}

}  // namespace

void TMainForm::ShowSearchResult(const tlist& result) {
  SetBoxText(Artist, FromCp1251(result.Artist));
  FillAlbumBox();
  SetBoxText(Album, FromCp1251(result.Album));
  FillTrackList();
  const QString track = FromCp1251(result.Title);
  for (int i = 0; i < Track->count(); ++i) {
    if (Track->item(i)->text() == track) {
      Track->setCurrentRow(i);
      if (state_.CurrentTrackIndex != i) TrackClick();  // shows it and enables saving
      return;
    }
  }
  // The album's list names the track otherwise (or not at all): its own text is shown, with
  // no item selected, rather than another track of the list.
  Track->setCurrentRow(-1);
  ShowTrackText(result.Title);
  SetSaveEnabled(false, false);
}

void TMainForm::SaveSearchResult(const tlist& result) { RunSaveAction({result.Artist, result.Album, result.Title}); }

}  // namespace zelvo
