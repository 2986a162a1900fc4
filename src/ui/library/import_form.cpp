/*
 * Runs an import in two stages from the listed files and folders: songs::ScanSongSources reads
 * them; if the scan found songs without an artist or album, a TImportDefaultsForm asks for them;
 * then edit::ImportSongs writes the library inside setup_.AroundLibraryChange. running_ and
 * cancel_ tie SetRunning, reject and both stages together: closing during a run only sets cancel_,
 * which both stages read. Progress from either stage is posted to the window's thread as queued
 * calls to ShowProgress. ShowReport ends every started run with the outcome, the added count and
 * the refused files of both stages.
 */
#include "ui/library/import_form.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/library/edit/edit_failure_texts.h"
#include "core/library/edit/song_import.h"
#include "core/songs/library_text.h"
#include "core/songs/problem_texts.h"
#include "core/songs/song_sources.h"
#include "ui/access/accessible_names.h"
#include "ui/edit/off_thread.h"
#include "ui/edit/update_notice.h"
#include "ui/library/import_defaults_form.h"

namespace zelvo::ui {
namespace {

// Used for both file and folder choosing; in folder mode only folders can be picked.
const QString kSongFilter = "Тексты песен (*.cho *.chordpro *.chopro *.crd *.pro *.xml *.txt);;Все файлы (*)";

// Converts a path to native separators for display in the list and the report.
QString Shown(const std::filesystem::path& file) { return QDir::toNativeSeparators(QString::fromStdString(file.string())); }

// "<file>, строка 12: <reason> «☺»".
QString RefusalLine(const songs::SongRefusal& refusal) {
  QString line = Shown(refusal.File);
  // The line number is left out when Error.Line is 0 or less, and the character only when it is
  // empty; for example "a.cho, строка 12: <reason> «☺»".
  if (refusal.Error.Line > 0) line += ", строка " + QString::number(refusal.Error.Line);
  line += ": " + QString::fromStdString(std::string(songs::ProblemText(refusal.Error.Problem)));
  if (!refusal.Error.Character.empty()) line += " «" + QString::fromStdString(refusal.Error.Character) + "»";
  return line;
}

// Trims the field and converts it with songs::MapToLibraryText, keeping only its Text.
std::string StoredName(const QLineEdit* field) {
  return songs::MapToLibraryText(field->text().trimmed().toStdString()).Text;
}

}  // namespace

TImportForm::TImportForm(ImportFormSetup setup, QWidget* parent) : QDialog(parent), setup_(std::move(setup)) {
  setObjectName("ImportForm");
  setWindowTitle("Импорт текстов");
  auto* sourcesCaption = new QLabel("&Файлы и папки:", this);
  SourceList = new QListWidget(this);
  SourceList->setObjectName("SourceList");
  sourcesCaption->setBuddy(SourceList);
  SetAccessibleText(SourceList, "Файлы и папки", "Файлы ChordPro, OpenLyrics и простого текста и папки с ними");
  AddFilesBt = new QPushButton("Добавить ф&айлы...", this);
  AddFilesBt->setObjectName("AddFilesBt");
  AddFolderBt = new QPushButton("Добавить &папку...", this);
  AddFolderBt->setObjectName("AddFolderBt");
  RemoveBt = new QPushButton("&Убрать", this);
  RemoveBt->setObjectName("RemoveBt");
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 1);
  Progress->setValue(0);
  SetAccessibleText(Progress, "Ход импорта");
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setTextFormat(Qt::PlainText);
  SetAccessibleText(StatusLabel, QString(), "Что делает импорт");
  auto* reportCaption = new QLabel("&Отчёт:", this);
  ReportEd = new QPlainTextEdit(this);
  ReportEd->setObjectName("ReportEd");
  ReportEd->setReadOnly(true);
  ReportEd->setTabChangesFocus(true);
  reportCaption->setBuddy(ReportEd);
  SetAccessibleText(ReportEd, "Отчёт", "Сколько текстов добавлено и какие файлы не приняты");
  auto* buttons = new QDialogButtonBox(this);
  StartBt = buttons->addButton("&Начать импорт", QDialogButtonBox::ActionRole);
  StartBt->setObjectName("StartBt");
  StartBt->setDefault(true);
  CancelBt = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  CancelBt->setObjectName("CancelBt");

  auto* sourceButtons = new QVBoxLayout;
  sourceButtons->addWidget(AddFilesBt);
  sourceButtons->addWidget(AddFolderBt);
  sourceButtons->addWidget(RemoveBt);
  sourceButtons->addStretch();
  auto* sources = new QHBoxLayout;
  sources->addWidget(SourceList, 1);
  sources->addLayout(sourceButtons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sourcesCaption);
  layout->addLayout(sources, 1);
  layout->addWidget(Progress);
  layout->addWidget(StatusLabel);
  layout->addWidget(reportCaption);
  layout->addWidget(ReportEd, 1);
  layout->addWidget(buttons);
  resize(560, 480);

  connect(AddFilesBt, &QPushButton::clicked, this, [this] { ChooseSources(false); });
  connect(AddFolderBt, &QPushButton::clicked, this, [this] { ChooseSources(true); });
  // Deleting a QListWidgetItem removes it from its list, so this removes every selected row.
  connect(RemoveBt, &QPushButton::clicked, this, [this] { qDeleteAll(SourceList->selectedItems()); });
  connect(StartBt, &QPushButton::clicked, this, [this] { StartImport(); });
  // Routed to the overridden reject, so Esc and this button stop a running import instead of
  // closing.
  connect(buttons, &QDialogButtonBox::rejected, this, &TImportForm::reject);
}

void TImportForm::ChooseSources(bool folders) {
  QFileDialog dialog(this, folders ? "Папка с текстами" : "Файлы с текстами", QDir::homePath(), kSongFilter);
  dialog.setObjectName("SourceFileDialog");
  dialog.setFileMode(folders ? QFileDialog::Directory : QFileDialog::ExistingFiles);
  setup_.RunModal(dialog);
  // Only an accepted dialog adds paths; a cancelled one leaves the list as it was.
  if (dialog.result() == QDialog::Accepted) AddSources(dialog.selectedFiles());
}

void TImportForm::AddSources(const QStringList& paths) {
  for (const QString& path : paths) {
    // An exact text match skips a path already listed, so choosing the same folder twice keeps a
    // single row.
    if (SourceList->findItems(path, Qt::MatchExactly).isEmpty()) SourceList->addItem(path);
  }
}

void TImportForm::SetRunning(bool running) {
  running_ = running;
  for (QWidget* control : {static_cast<QWidget*>(SourceList), static_cast<QWidget*>(AddFilesBt),
                           static_cast<QWidget*>(AddFolderBt), static_cast<QWidget*>(RemoveBt),
                           static_cast<QWidget*>(StartBt)}) {
    // CancelBt is not in the list, so it stays usable to stop the run.
    control->setEnabled(!running);
  }
  CancelBt->setText(running ? "Отмена" : "Закрыть");
}

void TImportForm::ShowProgress(std::size_t done, std::size_t total, const QString& what) {
  // A total of 0 becomes range 0..1 instead of the busy 0..0, and done is capped, e.g. done 5 of
  // total 3 shows 3 of 3.
  Progress->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
  Progress->setValue(static_cast<int>(std::min(done, total)));
  StatusLabel->setText(what);
}

void TImportForm::reject() {
  // While the import runs, "Отмена" and Esc stop it; the window closes once it has stopped.
  if (running_) {
    cancel_ = true;
    StatusLabel->setText("Импорт останавливается...");
    return;
  }
  QDialog::reject();
}

// Returns false when the question is cancelled, leaving artist and album untouched; hidden fields
// are read like shown ones.
bool TImportForm::AskDefaults(bool artistMissing, bool albumMissing, std::string& artist, std::string& album) {
  TImportDefaultsForm question(artistMissing, albumMissing, this);
  setup_.RunModal(question);
  if (question.result() != QDialog::Accepted) return false;
  artist = StoredName(question.ArtistEd);
  album = StoredName(question.AlbumEd);
  return true;
}

void TImportForm::StartImport() {
  std::vector<std::filesystem::path> sources;
  for (int row = 0; row < SourceList->count(); ++row) sources.emplace_back(SourceList->item(row)->text().toStdString());
  if (sources.empty()) {
    StatusLabel->setText("Добавьте файлы или папки с текстами.");
    return;
  }
  // Reset before the run so an earlier cancel does not stop this one, and the old report is
  // cleared.
  cancel_ = false;
  ReportEd->clear();
  SetRunning(true);
  songs::SourceScan scan;
  songs::ScanCallbacks scanning;
  scanning.Cancel = &cancel_;
  scanning.OnProgress = [this](std::size_t done, std::size_t total, const std::filesystem::path& file) {
    // Only the file name is shown in the status line, not the whole path.
    const QString what = "Чтение: " + Shown(file.filename());
    QMetaObject::invokeMethod(this, [this, done, total, what] { ShowProgress(done, total, what); }, Qt::QueuedConnection);
  };
  RunWhileWindowServes([&] { scan = songs::ScanSongSources(sources, songs::SongFormat::Auto, scanning); });

  edit::ImportDefaults defaults;
  // The question comes only when the scan was not stopped, found songs, and some lack an artist or
  // album; declining it marks the scan cancelled, so nothing is written.
  if (!scan.Cancelled && !scan.Songs.empty() && (scan.SomeWithoutArtist || scan.SomeWithoutAlbum) &&
      !AskDefaults(scan.SomeWithoutArtist, scan.SomeWithoutAlbum, defaults.Artist, defaults.Album)) {
    scan.Cancelled = true;
  }
  // Either flag stops the run here, before any write, and the report shows 0 added with the scan's
  // refusals.
  if (scan.Cancelled || cancel_) {
    SetRunning(false);
    ShowReport(0, "Импорт отменён. Библиотека не изменена.", scan.Refused);
    return;
  }
  edit::ImportResult imported;
  if (!scan.Songs.empty()) {
    // The updates warning is given only when something will actually be written, just before the
    // write.
    TellAboutUpdatesOnce(*setup_.State, *setup_.Settings, *setup_.Messages);
    edit::ImportCallbacks importing;
    importing.Cancel = &cancel_;
    importing.OnSong = [this](std::size_t done, std::size_t total) {
      QMetaObject::invokeMethod(this, [this, done, total] { ShowProgress(done, total, "Подготовка текстов..."); },
                                Qt::QueuedConnection);
    };
    importing.OnWriting = [this] {
      QMetaObject::invokeMethod(this, [this] { ShowProgress(0, 1, "Запись библиотеки..."); }, Qt::QueuedConnection);
    };
    AppState& state = *setup_.State;
    // The write runs inside the caller's AroundLibraryChange, which wraps the whole
    // RunWhileWindowServes call.
    setup_.AroundLibraryChange([&] {
      RunWhileWindowServes([&] {
        imported = edit::ImportSongs(state.PakFile, state.TextKey, scan.Songs, defaults, importing);
      });
    });
  }
  // A write that leaves the library not open marks the shared state closed too.
  if (!imported.Write.LibraryOpen) setup_.State->LibraryOpen = false;
  SetRunning(false);
  // Refusals from the scan come first, then those from preparing the songs.
  std::vector<songs::SongRefusal> refused = scan.Refused;
  refused.insert(refused.end(), imported.Refused.begin(), imported.Refused.end());
  QString outcome;
  if (imported.Cancelled) {
    outcome = "Импорт отменён. Библиотека не изменена.";
  } else if (!imported.Write.Succeeded()) {
    outcome = QString::fromStdString(std::string(edit::FailureText(imported.Write.Failure)));
  }
  // Added songs are counted only when the write succeeded or the library file was replaced;
  // otherwise the report says 0.
  ShowReport(imported.Write.Succeeded() || imported.Write.LibraryReplaced ? imported.Added : 0, outcome, refused);
  // The caller is told of a change only when songs were added and the library was actually
  // written.
  if (imported.Added > 0 && (imported.Write.Succeeded() || imported.Write.LibraryReplaced)) setup_.LibraryChanged();
}

void TImportForm::ShowReport(std::size_t added, const QString& outcome, const std::vector<songs::SongRefusal>& refused) {
  QStringList report;
  if (!outcome.isEmpty()) report << outcome;
  report << "Добавлено текстов: " + QString::number(added) + ".";
  if (!refused.empty()) {
    report << "Не приняты файлы (" + QString::number(refused.size()) + "):";
    for (const songs::SongRefusal& refusal : refused) report << RefusalLine(refusal);
  }
  ReportEd->setPlainText(report.join('\n'));
  // The bar is filled and the status set at the end, also for a cancelled import.
  Progress->setValue(Progress->maximum());
  StatusLabel->setText("Импорт завершён.");
  CancelBt->setFocus();
}

}  // namespace zelvo::ui
