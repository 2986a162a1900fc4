// Printing and PDF files from the main window: "Печать..." and "Сохранить как PDF..." for
// the text in view, and the songbooks of the album, the artist and the last search's rows.
#include <QMenu>

#include "core/app/app_state.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/save/save_dialogs.h"
#include "ui/print/print_preview.h"
#include "ui/print/songbook_form.h"

namespace zelvo {

// Adds the print and PDF entries to the given file menu. Their enabled states are refreshed on
// aboutToShow, so they match the selection each time the menu opens, and every click handler is
// wrapped in Guarded.
void TMainForm::CreatePrintMenu(QMenu* fileMenu) {
  Print_Menu = fileMenu->addAction("&Печать...");
  Print_Menu->setShortcut(QKeySequence("Ctrl+P"));
  SavePdf_Menu = fileMenu->addAction("Сохранить &как PDF...");
  QMenu* songbook = fileMenu->addMenu("Пес&енник (PDF)");
  SongbookAlbum_Menu = songbook->addAction("&Альбом...");
  SongbookArtist_Menu = songbook->addAction("&Исполнитель...");
  SongbookSearch_Menu = songbook->addAction("&Результаты поиска...");
  connect(fileMenu, &QMenu::aboutToShow, this, [this] { UpdatePrintMenu(); });
  connect(Print_Menu, &QAction::triggered, this, Guarded([this] { Print_MenuClick(); }));
  connect(SavePdf_Menu, &QAction::triggered, this, Guarded([this] { SavePdf_MenuClick(); }));
  connect(SongbookAlbum_Menu, &QAction::triggered, this, Guarded([this] { SongbookAlbum_MenuClick(); }));
  connect(SongbookArtist_Menu, &QAction::triggered, this, Guarded([this] { SongbookArtist_MenuClick(); }));
  connect(SongbookSearch_Menu, &QAction::triggered, this, Guarded([this] { SongbookSearch_MenuClick(); }));
}

// Print and PDF need a track page in view and a current track item, so an artist or library page
// disables both. The songbooks need only a non-empty album text, a non-empty artist text or stored
// search rows. These states change only when the menu opens, so the Ctrl+P shortcut acts on the
// state from the last opening, and the handlers check their plan again.
void TMainForm::UpdatePrintMenu() {
  const bool textInView = state_.PageKind == kTrackPage && !SelectedTrackItem().empty();
  Print_Menu->setEnabled(textInView);
  SavePdf_Menu->setEnabled(textInView);
  SongbookAlbum_Menu->setEnabled(!AlbumBytes().empty());
  SongbookArtist_Menu->setEnabled(!ArtistBytes().empty());
  SongbookSearch_Menu->setEnabled(!state_.SearchResults.empty());
}

void TMainForm::Print_MenuClick() {
  // The plan holds the one text named by the artist and album boxes and the current track item.
  const songbook::BookPlan plan =
      songbook::ComposeSingleText(state_.PakFile, ArtistBytes(), AlbumBytes(), SelectedTrackItem());
  // An empty plan shows the message and prints nothing; ShowInformation's result is returned from
  // this void method.
  if (plan.Items.empty()) return ShowInformation("Информация", "Выберите текст, который нужно напечатать.");
  print::PrintWithPreview(this, state_, plan);
}

void TMainForm::SavePdf_MenuClick() {
  // The same single-text plan as printing, but it goes to the songbook form, the path of
  // "Сохранить как PDF...".
  songbook::BookPlan plan = songbook::ComposeSingleText(state_.PakFile, ArtistBytes(), AlbumBytes(), SelectedTrackItem());
  // The check here is on Items; RunSongbookForm checks TextCount again.
  if (plan.Items.empty()) return ShowInformation("Информация", "Выберите текст, который нужно сохранить.");
  RunSongbookForm(std::move(plan));
}

void TMainForm::SongbookAlbum_MenuClick() {
  // The album book, composed with the hidden artists passed in as well.
  RunSongbookForm(songbook::ComposeAlbumBook(state_.PakFile, state_.HiddenArtists, ArtistBytes(), AlbumBytes()));
}

void TMainForm::SongbookArtist_MenuClick() {
  RunSongbookForm(songbook::ComposeArtistBook(state_.PakFile, state_.HiddenArtists, ArtistBytes()));
}

void TMainForm::SongbookSearch_MenuClick() {
  // Built from the rows and the query stored by the last search, not from the boxes.
  RunSongbookForm(
      songbook::ComposeSearchBook(state_.PakFile, state_.HiddenArtists, state_.SearchResults, state_.SearchQuery));
}

void TMainForm::RunSongbookForm(songbook::BookPlan plan) {
  // A plan with no text opens no form.
  if (plan.TextCount() == 0) return ShowInformation("Информация", "Здесь нет текстов для песенника.");
  QtSaveDialogs realDialogs(this);
  // Dialogs set in setup_ take precedence over the Qt ones. realDialogs lives until this method
  // returns, which covers the whole modal run of the form that holds the reference.
  SaveDialogs& dialogs = setup_.TextSaveDialogs != nullptr ? *setup_.TextSaveDialogs : realDialogs;
  TSongbookForm form(state_, std::move(plan), dialogs, this);
  RunModal(form);
}

}  // namespace zelvo
