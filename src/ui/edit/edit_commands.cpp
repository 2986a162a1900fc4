/*
 * Builds the "Правка" menu and runs its commands. Each time the menu opens, its items are enabled
 * from the place in view and from whether the library is open. Each command asks for its input in
 * a modal window and hands the change to Commit. Commit runs it on a worker thread inside
 * AroundLibraryChange and reports a failure. When the library was written or replaced, the command
 * then shows the place through ShowPlace.
 */
#include "ui/edit/edit_commands.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "core/library/archive/pak_file.h"
#include "core/library/edit/edit_failure_texts.h"
#include "ui/edit/album_details_form.h"
#include "ui/edit/off_thread.h"
#include "ui/edit/text_editor_form.h"
#include "ui/edit/update_notice.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

// The failure text, then on a new line the offending character and its line when known, e.g. "Знак
// «x», строка 3."; a line of 0 is left out.
std::string FailureMessage(const edit::EditResult& result) {
  std::string message(edit::FailureText(result.Failure));
  if (result.TextError && !result.TextError->Character.empty()) {
    message += "\r\nЗнак «" + result.TextError->Character + "»";
    if (result.TextError->Line > 0) message += ", строка " + std::to_string(result.TextError->Line);
    message += ".";
  }
  return message;
}

}  // namespace

EditCommands::EditCommands(EditCommandsSetup setup, QWidget* parent) : QObject(parent), setup_(std::move(setup)) {
  setObjectName("EditCommands");
  Menu = new QMenu("П&равка", parent);
  Menu->setObjectName("EditText_Menu");
  NewText_Menu = Menu->addAction("&Новый текст...");
  NewText_Menu->setShortcut(QKeySequence("Ctrl+N"));
  ChangeText_Menu = Menu->addAction("&Изменить текст...");
  ChangeText_Menu->setShortcut(QKeySequence("F4"));
  DeleteText_Menu = Menu->addAction("&Удалить текст");
  Menu->addSeparator();
  AlbumDetails_Menu = Menu->addAction("&Сведения об альбоме...");
  connect(Menu, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
  connect(NewText_Menu, &QAction::triggered, this, [this] { NewText_MenuClick(); });
  connect(ChangeText_Menu, &QAction::triggered, this, [this] { ChangeText_MenuClick(); });
  connect(DeleteText_Menu, &QAction::triggered, this, [this] { DeleteText_MenuClick(); });
  connect(AlbumDetails_Menu, &QAction::triggered, this, [this] { AlbumDetails_MenuClick(); });
}

void EditCommands::UpdateMenu() {
  // Enabling follows the view at the moment the menu opens, so a command run from its shortcut
  // checks the place again itself.
  const edit::TrackPlace place = setup_.PlaceInView();
  const bool open = setup_.State->LibraryOpen;
  NewText_Menu->setEnabled(open);
  ChangeText_Menu->setEnabled(open && !place.Track.empty());
  DeleteText_Menu->setEnabled(open && !place.Track.empty());
  AlbumDetails_Menu->setEnabled(open && !place.Album.empty());
}

edit::EditResult EditCommands::Commit(const std::function<edit::EditResult(TPAKFile&, const std::string&)>& change) {
  // The notice about updates comes before the change starts.
  TellAboutUpdatesOnce(*setup_.State, *setup_.Settings, *setup_.Messages);
  edit::EditResult result;
  AppState& state = *setup_.State;
  // AroundLibraryChange wraps the whole change, and inside it the change runs on its own thread
  // while the window is disabled. The result is written by reference and read only after both
  // calls return.
  setup_.AroundLibraryChange([&] { RunWhileWindowWaits(setup_.Owner, [&] { result = change(state.PakFile, state.TextKey); }); });
  // When the file could not be opened again, the state is marked closed, so the next menu opening
  // disables every command.
  if (!result.LibraryOpen) state.LibraryOpen = false;  // the new file could not be opened again
  if (!result.Succeeded()) {
    setup_.Messages->ShowMessageDialog("Ошибка!", FailureMessage(result), MessageKind::Error);
  }
  return result;
}

void EditCommands::EditSong(const QString& title, const songs::Song& song,
                            const std::optional<edit::TrackPlace>& replacing) {
  TTextEditorForm editor(title, song, setup_.Owner);
  setup_.RunModal(editor);
  // A cancelled editor writes nothing.
  if (editor.result() != QDialog::Accepted) return;
  const songs::Song edited = editor.EditedSong();
  const edit::EditResult result = Commit([&](TPAKFile& library, const std::string& key) {
    return edit::SaveSong(library, key, replacing, edited);
  });
  // A change written, even one whose folder could not be synced, is shown.
  if (result.LibraryReplaced || result.Succeeded()) {
    // The first saved place is shown; with none, the view stays on the place it was on.
    setup_.ShowPlace(result.Saved.empty() ? setup_.PlaceInView() : result.Saved.front());
  }
}

void EditCommands::NewText_MenuClick() {
  const edit::TrackPlace place = setup_.PlaceInView();
  songs::Song song;
  // A new text starts with the artist and album in view. Passing no place to replace makes the
  // save an addition.
  song.Artist = place.Artist;
  song.Album = place.Album;
  EditSong("Новый текст", song, std::nullopt);
}

void EditCommands::ChangeText_MenuClick() {
  const edit::TrackPlace place = setup_.PlaceInView();
  if (place.Track.empty()) return;
  // The text is read again from the library, so the editor starts from what is stored rather than
  // from what is shown.
  const std::optional<songs::Song> song = edit::LoadSong(setup_.State->PakFile, setup_.State->TextKey, place);
  if (!song) {
    setup_.Messages->ShowMessageDialog("Ошибка!", std::string(edit::FailureText(edit::EditFailure::NotFound)),
                                       MessageKind::Error);
    return;
  }
  EditSong("Изменение текста", *song, place);
}

void EditCommands::DeleteText_MenuClick() {
  edit::TrackPlace place = setup_.PlaceInView();
  if (place.Track.empty()) return;
  QMessageBox question(QMessageBox::Question, "Удаление текста",
                       "Удалить текст «" + FromCp1251(place.Track) + "» из альбома «" + FromCp1251(place.Album) +
                           "»?",
                       QMessageBox::Yes | QMessageBox::No, setup_.Owner);
  question.setObjectName("DeleteTextQuestion");
  // No is the default, so pressing Enter does not delete.
  question.setDefaultButton(QMessageBox::No);
  setup_.RunModal(question);
  // Any answer but Yes leaves the library as it is.
  if (question.clickedButton() != question.button(QMessageBox::Yes)) return;
  const edit::EditResult result =
      Commit([&](TPAKFile& library, const std::string& key) { return edit::DeleteSong(library, key, place); });
  if (!result.Succeeded() && !result.LibraryReplaced) return;
  // The track is cleared, so the album is shown without the deleted text.
  place.Track.clear();
  setup_.ShowPlace(place);
}

void EditCommands::AlbumDetails_MenuClick() {
  edit::TrackPlace place = setup_.PlaceInView();
  if (place.Album.empty()) return;
  std::optional<edit::AlbumDetails> details = edit::LoadAlbumDetails(setup_.State->PakFile, place.Artist, place.Album);
  // An album with no stored details gets empty ones that carry only its names, so the form can
  // still open.
  if (!details) {
    details.emplace();
    details->Artist = place.Artist;
    details->Album = place.Album;
  }
  TAlbumDetailsForm form(*details, setup_.Owner);
  setup_.RunModal(form);
  if (form.result() != QDialog::Accepted) return;
  const edit::AlbumDetails edited = form.EditedDetails();
  // Album details are saved under the artist and album names; the text key is not used.
  const edit::EditResult result = Commit([&](TPAKFile& library, const std::string&) {
    return edit::SaveAlbumDetails(library, place.Artist, place.Album, edited);
  });
  if (result.Succeeded() || result.LibraryReplaced) setup_.ShowPlace(place);
}

}  // namespace zelvo::ui
