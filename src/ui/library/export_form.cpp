/*
 * Builds the export window and runs one export per press of the start button. The checked radio
 * button picks the track list (the last search's rows, the album's tracks or all of the artist's
 * tracks), and the format box's item data carries the songs::SongFormat. edit::ExportSongs runs
 * through RunWhileWindowServes, and its progress reaches the widgets by queued calls. SetRunning
 * and reject share running_ and cancel_: during an export the close button sets cancel_, which the
 * export reads through its callbacks, instead of closing the window. The report then lists the
 * written count and each failed track with its reason.
 */
#include "ui/library/export_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cerrno>

#include "core/library/edit/song_export.h"
#include "ui/access/accessible_names.h"
#include "ui/edit/off_thread.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

// Joins the three names, converted from windows-1251, as "artist / album / track".
QString PlaceText(const edit::TrackPlace& place) {
  return FromCp1251(place.Artist) + " / " + FromCp1251(place.Album) + " / " + FromCp1251(place.Track);
}

}  // namespace

TExportForm::TExportForm(ExportFormSetup setup, QWidget* parent) : QDialog(parent), setup_(std::move(setup)) {
  setObjectName("ExportForm");
  setWindowTitle("Экспорт текстов");
  auto* what = new QGroupBox("Какие тексты", this);
  ArtistRb = new QRadioButton("Все тексты &исполнителя «" + FromCp1251(setup_.Artist) + "»", what);
  ArtistRb->setObjectName("ArtistRb");
  AlbumRb = new QRadioButton("Тексты &альбома «" + FromCp1251(setup_.Album) + "»", what);
  AlbumRb->setObjectName("AlbumRb");
  // The count is taken once, when the window is built.
  SearchRb = new QRadioButton("&Результаты поиска (" + QString::number(setup_.State->SearchResults.size()) + ")", what);
  SearchRb->setObjectName("SearchRb");
  // A choice with nothing to export is disabled; SetRunning repeats these same conditions.
  ArtistRb->setEnabled(!setup_.Artist.empty());
  AlbumRb->setEnabled(!setup_.Album.empty());
  SearchRb->setEnabled(!setup_.State->SearchResults.empty());
  (AlbumRb->isEnabled() ? AlbumRb : ArtistRb->isEnabled() ? ArtistRb : SearchRb)->setChecked(true);
  auto* whatLayout = new QVBoxLayout(what);
  whatLayout->addWidget(ArtistRb);
  whatLayout->addWidget(AlbumRb);
  whatLayout->addWidget(SearchRb);

  FormatBox = new QComboBox(this);
  FormatBox->setObjectName("FormatBox");
  // The enum travels as the item's int data, and StartExport casts it back, so the order of the
  // items does not matter.
  FormatBox->addItem("ChordPro (.cho)", static_cast<int>(songs::SongFormat::ChordPro));
  FormatBox->addItem("OpenLyrics (.xml)", static_cast<int>(songs::SongFormat::OpenLyrics));
  FormatBox->addItem("Простой текст (.txt)", static_cast<int>(songs::SongFormat::Text));
  SetAccessibleText(FormatBox, "Формат");
  // Starts at the home folder in native separators; StartExport converts it back to '/' before
  // use.
  FolderEd = new QLineEdit(QDir::toNativeSeparators(QDir::homePath()), this);
  FolderEd->setObjectName("FolderEd");
  SetAccessibleText(FolderEd, "Папка", "Папка, в которую будут записаны файлы");
  BrowseBt = new QPushButton("&Обзор...", this);
  BrowseBt->setObjectName("BrowseBt");
  auto* formatCaption = new QLabel("&Формат:", this);
  formatCaption->setBuddy(FormatBox);
  auto* folderCaption = new QLabel("&Папка:", this);
  folderCaption->setBuddy(FolderEd);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(FolderEd, 1);
  folderRow->addWidget(BrowseBt);
  auto* form = new QFormLayout;
  form->addRow(formatCaption, FormatBox);
  form->addRow(folderCaption, folderRow);

  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  // Range 0..1 at value 0 shows an empty bar until the first progress call sets the real range.
  Progress->setRange(0, 1);
  Progress->setValue(0);
  SetAccessibleText(Progress, "Ход экспорта");
  auto* reportCaption = new QLabel("О&тчёт:", this);
  ReportEd = new QPlainTextEdit(this);
  ReportEd->setObjectName("ReportEd");
  ReportEd->setReadOnly(true);
  ReportEd->setTabChangesFocus(true);
  reportCaption->setBuddy(ReportEd);
  SetAccessibleText(ReportEd, "Отчёт", "Сколько файлов записано и какие тексты не записаны");
  auto* buttons = new QDialogButtonBox(this);
  StartBt = buttons->addButton("&Экспортировать", QDialogButtonBox::ActionRole);
  StartBt->setObjectName("StartBt");
  StartBt->setDefault(true);
  CancelBt = buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
  CancelBt->setObjectName("CancelBt");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(what);
  layout->addLayout(form);
  layout->addWidget(Progress);
  layout->addWidget(reportCaption);
  layout->addWidget(ReportEd, 1);
  layout->addWidget(buttons);
  resize(520, 440);

  // The folder is replaced only when the dialog was accepted with a selection; cancelling keeps
  // the typed path.
  connect(BrowseBt, &QPushButton::clicked, this, [this] {
    QFileDialog dialog(this, "Папка для файлов", FolderEd->text());
    dialog.setObjectName("ExportFolderDialog");
    dialog.setFileMode(QFileDialog::Directory);
    setup_.RunModal(dialog);
    if (dialog.result() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      FolderEd->setText(QDir::toNativeSeparators(dialog.selectedFiles().front()));
    }
  });
  connect(StartBt, &QPushButton::clicked, this, [this] { StartExport(); });
  // Goes through the overridden reject, so during an export this button and Esc stop it instead of
  // closing.
  connect(buttons, &QDialogButtonBox::rejected, this, &TExportForm::reject);
}

void TExportForm::SetRunning(bool running) {
  running_ = running;
  // CancelBt is left out of the list so that it stays usable to stop a running export.
  for (QWidget* control : {static_cast<QWidget*>(ArtistRb), static_cast<QWidget*>(AlbumRb),
                           static_cast<QWidget*>(SearchRb), static_cast<QWidget*>(FormatBox),
                           static_cast<QWidget*>(FolderEd), static_cast<QWidget*>(BrowseBt),
                           static_cast<QWidget*>(StartBt)}) {
    // After a run, a radio button with nothing to export stays disabled, the same as in the
    // constructor.
    control->setEnabled(!running && (control != ArtistRb || !setup_.Artist.empty()) &&
                        (control != AlbumRb || !setup_.Album.empty()) &&
                        (control != SearchRb || !setup_.State->SearchResults.empty()));
  }
  CancelBt->setText(running ? "Отмена" : "Закрыть");
}

// While running, only cancel_ is set and the window stays open; the export sees the flag and
// returns, and StartExport then writes the report.
void TExportForm::reject() {
  if (running_) {
    cancel_ = true;
    return;
  }
  QDialog::reject();
}

void TExportForm::StartExport() {
  // The text is trimmed and its separators turned into '/' before it becomes a path.
  const std::filesystem::path folder = QDir::fromNativeSeparators(FolderEd->text().trimmed()).toStdString();
  std::error_code error;
  // The error_code form of is_directory does not throw; a failed check counts as "not a folder".
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    ReportEd->setPlainText("Выберите существующую папку.");
    return;
  }
  AppState& state = *setup_.State;
  std::vector<edit::TrackPlace> tracks;
  if (SearchRb->isChecked()) {
    // Search rows already carry artist, album and title, so no library lookup is needed for them.
    for (const tlist& row : state.SearchResults) tracks.push_back({row.Artist, row.Album, row.Title});
  } else if (AlbumRb->isChecked()) {
    tracks = edit::TracksOf(state.PakFile, setup_.Artist, std::string_view(setup_.Album));
  } else {
    tracks = edit::TracksOf(state.PakFile, setup_.Artist);
  }
  const auto format = static_cast<songs::SongFormat>(FormatBox->currentData().toInt());
  // Reset before every run, so a cancel from the previous export does not stop this one.
  cancel_ = false;
  SetRunning(true);
  edit::ExportCallbacks callbacks;
  callbacks.Cancel = &cancel_;
  // The callback only posts a queued call to the window, so the widgets are changed on the
  // window's own thread.
  callbacks.OnProgress = [this](std::size_t done, std::size_t total) {
    QMetaObject::invokeMethod(this, [this, done, total] {
      // A total of 0 would give range 0..0, which QProgressBar shows as a busy indicator;
      // max(total, 1) makes it 0 of 1 instead.
      Progress->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
      Progress->setValue(static_cast<int>(done));
    }, Qt::QueuedConnection);
  };
  edit::ExportResult result;
  // result is filled by reference and read only after RunWhileWindowServes has returned.
  RunWhileWindowServes([&] { result = edit::ExportSongs(state.PakFile, state.TextKey, tracks, folder, format, callbacks); });
  SetRunning(false);
  QStringList report;
  if (result.Cancelled) report << "Экспорт остановлен.";
  report << "Записано файлов: " + QString::number(result.Written) + ".";
  if (!result.Failed.empty()) {
    report << "Не записаны (" + QString::number(result.Failed.size()) + "):";
    for (const edit::ExportFailure& failure : result.Failed) {
      // EEXIST means a file already exists at the target; any other nonzero code gets the system's
      // text; 0 means the text itself could not be read.
      const QString reason = failure.SystemError == EEXIST ? "такой файл уже есть"
                             : failure.SystemError != 0
                                 ? QString::fromStdString(setup_.Messages->ReasonText(failure.SystemError))
                                 : "текст не удалось прочитать";
      report << PlaceText(failure.Place) + ": " + reason;
    }
  }
  ReportEd->setPlainText(report.join('\n'));
  // The bar is filled at the end even when the export was stopped early.
  Progress->setValue(Progress->maximum());
  CancelBt->setFocus();
}

}  // namespace zelvo::ui
