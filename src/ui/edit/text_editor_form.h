#pragma once
// The window that writes a text: artist, album, title, information lines and the text, whose
// refrains stand between "[pr]" and "[/pr]" lines. Characters the library cannot store are
// named under the fields while the user types, and the text cannot be saved with them.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/songs/song.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zelvo::ui {

class TTextEditorForm : public QDialog {
  Q_OBJECT

 public:
  // `song` (windows-1251) fills the fields; an empty one starts a new text.
  TTextEditorForm(const QString& title, const songs::Song& song, QWidget* parent = nullptr);

  QLineEdit* ArtistEd = nullptr;
  QLineEdit* AlbumEd = nullptr;
  QLineEdit* TitleEd = nullptr;
  QPlainTextEdit* InfoEd = nullptr;
  QPlainTextEdit* TextEd = nullptr;
  QPushButton* RefrainBt = nullptr;
  QLabel* UnstorableLabel = nullptr;
  QPushButton* SaveBt = nullptr;
  QPushButton* CancelBt = nullptr;

  // Puts "[pr]" and "[/pr]" lines around the lines the selection touches (the caret's line
  // when nothing is selected).
  void MarkRefrain();
  // The characters of every field that the library cannot store, with their field and line,
  // for the user ("«☺» в тексте, строка 3"); empty when all can be stored.
  QStringList UnstorableCharacters() const;
  // The song the fields hold, in windows-1251. Only meaningful when UnstorableCharacters()
  // is empty.
  songs::Song EditedSong() const;

  void accept() override;

 private:
  void ShowUnstorable();
};

}  // namespace zelvo::ui
