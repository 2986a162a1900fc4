/*
 * A dialog that edits a whole song: artist, album, title, information lines and body. The body
 * field is filled from ParseTrackText of the song's track lines. Every change re-checks all fields
 * for characters the library cannot store, lists them with field and line, and disables Save.
 * accept() refuses while any remain or while the title is empty. EditedSong builds a TrackText
 * from the fields mapped to library text, turns it into a song with SongOfTrack and sets the
 * artist and album. The refrain button and Ctrl+R wrap the selected lines in [pr] and [/pr].
 */
#include "ui/edit/text_editor_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/library/catalogue/track_text.h"
#include "core/songs/library_text.h"
#include "ui/access/accessible_names.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

// Each windows-1251 line is converted and the lines are joined with newlines, one line per row of
// the field.
QString JoinedLines(const Lines& lines) {
  QStringList shown;
  for (const std::string& line : lines) shown << FromCp1251(line);
  return shown.join('\n');
}

// The lines of a field in the library's form; characters it cannot store are left out
// (the window does not save while there are any).
Lines StoredLines(const QString& text) {
  Lines lines;
  for (const QString& line : text.split('\n')) lines.push_back(songs::MapToLibraryText(line.toStdString()).Text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Used for the one-line fields: trimmed, then mapped.
std::string StoredLine(const QString& text) { return songs::MapToLibraryText(text.trimmed().toStdString()).Text; }

// Every character of `text` the library cannot store, with the field and its line.
void CollectUnstorable(const QString& field, const QString& text, bool withLines, QStringList& found) {
  const QStringList lines = text.split('\n');
  for (qsizetype at = 0; at < lines.size(); ++at) {
    for (const std::string& character : songs::UnstorableCharacters(lines[at].toStdString())) {
      QString where = "«" + QString::fromStdString(character) + "» — " + field;
      // Lines are counted from 1, so the first line (at = 0) is told as "строка 1", e.g. "«x» —
      // текст, строка 1".
      if (withLines) where += ", строка " + QString::number(at + 1);
      found << where;
    }
  }
}

QPlainTextEdit* MakeTextField(QWidget* parent, const char* name, const QString& text) {
  auto* field = new QPlainTextEdit(parent);
  field->setObjectName(name);
  field->setPlainText(text);
  field->setTabChangesFocus(true);
  // Without wrapping, every row on screen is one line, matching the line numbers the unstorable
  // list gives.
  field->setLineWrapMode(QPlainTextEdit::NoWrap);
  return field;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

TTextEditorForm::TTextEditorForm(const QString& title, const songs::Song& song, QWidget* parent) : QDialog(parent) {
  setObjectName("TextEditorForm");
  setWindowTitle(title);
  const TrackText track = ParseTrackText(songs::TrackLinesOf(song));
  ArtistEd = new QLineEdit(FromCp1251(song.Artist), this);
  ArtistEd->setObjectName("ArtistEd");
  AlbumEd = new QLineEdit(FromCp1251(song.Album), this);
  AlbumEd->setObjectName("AlbumEd");
  TitleEd = new QLineEdit(FromCp1251(song.Title), this);
  TitleEd->setObjectName("TitleEd");
  InfoEd = MakeTextField(this, "InfoEd", JoinedLines(song.Info));
  // The field is three lines of its font tall plus 12 pixels.
  InfoEd->setFixedHeight(InfoEd->fontMetrics().lineSpacing() * 3 + 12);
  // A song without stanzas opens with an empty body instead of the parsed track lines.
  TextEd = MakeTextField(this, "TextEd", song.Stanzas.empty() ? QString() : JoinedLines(track.Body));
  RefrainBt = new QPushButton("&Припев", this);
  RefrainBt->setObjectName("RefrainBt");
  RefrainBt->setToolTip("Отметить выделенные строки как припев (Ctrl+R)");
  UnstorableLabel = new QLabel(this);
  UnstorableLabel->setObjectName("UnstorableLabel");
  UnstorableLabel->setWordWrap(true);
  UnstorableLabel->setTextFormat(Qt::PlainText);
  auto* buttons = new QDialogButtonBox(this);
  SaveBt = buttons->addButton("Со&хранить", QDialogButtonBox::AcceptRole);
  SaveBt->setObjectName("SaveBt");
  SaveBt->setDefault(true);
  CancelBt = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  CancelBt->setObjectName("CancelBt");

  SetAccessibleText(ArtistEd, "Исполнитель");
  SetAccessibleText(AlbumEd, "Альбом");
  SetAccessibleText(TitleEd, "Название");
  SetAccessibleText(TextEd, "Текст", "Строки текста; пустая строка разделяет куплеты, припев стоит между [pr] и [/pr]");
  SetAccessibleText(InfoEd, "Сведения", "Строки под названием: авторы музыки и слов и т. п.");
  SetAccessibleText(RefrainBt, "Припев", "Отметить выделенные строки как припев");
  SetAccessibleText(UnstorableLabel, QString(), "Знаки, которые библиотека не может сохранить");

  auto* form = new QFormLayout;
  form->addRow(Caption("&Исполнитель:", ArtistEd, this), ArtistEd);
  form->addRow(Caption("&Альбом:", AlbumEd, this), AlbumEd);
  form->addRow(Caption("&Название:", TitleEd, this), TitleEd);
  form->addRow(Caption("С&ведения:", InfoEd, this), InfoEd);
  auto* textCaption = new QHBoxLayout;
  textCaption->addWidget(Caption("&Текст:", TextEd, this));
  textCaption->addStretch();
  textCaption->addWidget(RefrainBt);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(textCaption);
  layout->addWidget(TextEd, 1);
  layout->addWidget(UnstorableLabel);
  layout->addWidget(buttons);
  resize(520, 560);

  // The button stands over the text, at the end of its caption's row.
  setTabOrder(InfoEd, RefrainBt);
  // The refrain button sits between the information field and the text field in the tab order,
  // matching where it stands.
  setTabOrder(RefrainBt, TextEd);
  auto* refrainKey = new QShortcut(QKeySequence("Ctrl+R"), this);
  connect(refrainKey, &QShortcut::activated, this, [this] { MarkRefrain(); });
  connect(RefrainBt, &QPushButton::clicked, this, [this] { MarkRefrain(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &TTextEditorForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TTextEditorForm::reject);
  // Every field re-checks on each change, so the label and Save always reflect all five fields.
  for (QLineEdit* field : {ArtistEd, AlbumEd, TitleEd}) connect(field, &QLineEdit::textChanged, this, [this] { ShowUnstorable(); });
  for (QPlainTextEdit* field : {InfoEd, TextEd}) connect(field, &QPlainTextEdit::textChanged, this, [this] { ShowUnstorable(); });
  ShowUnstorable();
  // A song with no title yet starts in the title field; otherwise editing starts in the text.
  if (song.Title.empty()) {
    TitleEd->setFocus();
  } else {
    TextEd->setFocus();
  }
}

void TTextEditorForm::MarkRefrain() {
  QTextCursor cursor = TextEd->textCursor();
  QTextBlock first = TextEd->document()->findBlock(cursor.selectionStart());
  QTextBlock last = TextEd->document()->findBlock(cursor.selectionEnd());
  // A selection that ends at the start of a line does not take that line in.
  if (cursor.hasSelection() && last != first && cursor.selectionEnd() == last.position()) last = last.previous();
  QTextCursor edit(TextEd->document());
  // Both insertions form one undo step.
  edit.beginEditBlock();
  // The closing tag goes in first, at the end of the last line before its line break. That
  // insertion lies after the first line's start, so first.position() is still right for the
  // opening tag.
  edit.setPosition(last.position() + last.length() - 1);
  edit.insertText("\n[/pr]");
  edit.setPosition(first.position());
  edit.insertText("[pr]\n");
  edit.endEditBlock();
  // Focus returns to the text after the button is clicked.
  TextEd->setFocus();
}

QStringList TTextEditorForm::UnstorableCharacters() const {
  QStringList found;
  CollectUnstorable("исполнитель", ArtistEd->text(), false, found);
  CollectUnstorable("альбом", AlbumEd->text(), false, found);
  CollectUnstorable("название", TitleEd->text(), false, found);
  CollectUnstorable("сведения", InfoEd->toPlainText(), true, found);
  CollectUnstorable("текст", TextEd->toPlainText(), true, found);
  return found;
}

void TTextEditorForm::ShowUnstorable() {
  const QStringList found = UnstorableCharacters();
  UnstorableLabel->setVisible(!found.isEmpty());
  UnstorableLabel->setText(found.isEmpty() ? QString()
                                           : "Библиотека не может сохранить эти знаки: " + found.join("; ") + ".");
  SaveBt->setEnabled(found.isEmpty());
}

songs::Song TTextEditorForm::EditedSong() const {
  TrackText track;
  track.Title = StoredLine(TitleEd->text());
  track.Info = StoredLines(InfoEd->toPlainText());
  track.Body = StoredLines(TextEd->toPlainText());
  // SongOfTrack builds the song from title, information and body; artist and album are set
  // afterwards from their own fields.
  songs::Song song = songs::SongOfTrack(track);
  song.Artist = StoredLine(ArtistEd->text());
  song.Album = StoredLine(AlbumEd->text());
  return song;
}

void TTextEditorForm::accept() {
  // Every route to accept is checked here as well as through the disabled Save button, so no song
  // with unstorable characters is returned.
  if (!UnstorableCharacters().isEmpty()) return;
  if (TitleEd->text().trimmed().isEmpty()) {
    TitleEd->setFocus();
    // The unstorable label is reused for the missing-title prompt; the next field change sets it
    // again through ShowUnstorable.
    UnstorableLabel->setText("Введите название текста.");
    UnstorableLabel->setVisible(true);
    return;
  }
  QDialog::accept();
}

}  // namespace zelvo::ui
