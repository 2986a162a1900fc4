// The catalogue in the controls: the library opened, the artists, the albums of the
// artist in view, and the tracks, information and cover of the album in view.
#include <QAction>
#include <QDebug>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>
#include <system_error>

#include "core/app/app_state.h"
#include "core/io/atomic_file.h"
#include "core/library/catalogue/album_view.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/library_open.h"
#include "platform/system/folders.h"
#include "ui/access/accessible_names.h"
#include "ui/app/cover_label.h"
#include "ui/app/elided_label.h"
#include "ui/app/main_form.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"
#include "ui/search/library_readers.h"
#include "ui/text/archive_error_text.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

namespace {

// Lengths handed to ShortenText for the short names shown in ArL2 and AlL2; the unshortened name
// is passed to SetValue beside it.
constexpr size_t kArtistLabelLength = 25;
constexpr size_t kAlbumLabelLength = 30;


// The group's caption with the count of what its field lists; the field is read by it.
void SetCountCaption(QGroupBox* group, QWidget* field, const char* caption, qsizetype count) {
  // For example, the caption "Альбом" and a count of 12 give the title "Альбом (12):".
  group->setTitle(QString::fromUtf8(caption) + " (" + QString::number(count) + "):");
  ui::ReadWithCaption(field, group);
}

}  // namespace

// The data file's name is kept in windows-1251, so it is converted before it goes into the
// message.
QString TMainForm::LibraryErrorText(const ArchiveError& error) const {
  return ArchiveErrorText(error, FromCp1251(state_.DataFileName));
}

void TMainForm::OpenLibrary() {
  // On failure, an archive error in Cause is worded with the file's name, or else the result's own
  // Message is shown. libraryOpened_ stays false, the lists stay unfilled and the readers are not
  // started.
  const OpenLibraryResult result = zelvo::OpenLibrary(state_);
  if (!result.Opened()) {
    const std::string message =
        result.Cause
            ? CannotOpenMessage(state_.DataFileName, LibraryErrorText(*result.Cause).toStdString())
            : result.Message;
    ShowError("Ошибка!", QString::fromStdString(message));
    return;
  }
  libraryOpened_ = true;
  if (const std::filesystem::path& leftover = state_.PakFile.RemovedLeftover(); !leftover.empty()) {
    qInfo().noquote() << "zelvo: removed" << QString::fromStdString(leftover.string())
                      << "- the unfinished new library of an interrupted update";
  }
  TellStartupStep(startup_step::kLibraryOpened);
  // Panel 0 is written only when the result carries a status text.
  if (result.TextsStatus) StatusCount->setText(FromCp1251(*result.TextsStatus));
  // The fills read the archive, so they run guarded: a read failure shows a message and skips the
  // remaining fills and their start-up steps, while the readers below still start. The order
  // matters, since FillAlbumBox reads the artist box's text and FillTrackList reads both boxes.
  RunReadingLibrary([this] {
    FillArtistBox();
    TellStartupStep(startup_step::kArtistBox);
    FillAlbumBox();
    FillTrackList();
    TellStartupStep(startup_step::kFirstLists);
  });
  libraryReaders_->Start();
}

void TMainForm::FillArtistBox() {
  Artist->clear();
  QStringList names;
  names.reserve(static_cast<qsizetype>(state_.ArtistChain.size()));
  for (const tlist& artist : state_.ArtistChain) names << FromCp1251(artist.Artist);
  Artist->SetNames(names);
  SetCountCaption(ArtistGroup, Artist, "Исполнитель", Artist->count());
  // Row 0 makes ArtistBytes name the first artist, which FillAlbumBox reads next.
  Artist->setCurrentIndex(0);
  Artist->lineEdit()->setCursorPosition(0);
}

void TMainForm::FillAlbumBox() {
  // The cover stays disabled until FillTrackList finds a cover for the album.
  ImageAlbum->setEnabled(false);
  Album->clear();
  QStringList names;
  // The album keys of the artist named in the box, in the order OrderAlbumNames gives them.
  for (const std::string& album : OrderAlbumNames(ReadAlbumKeys(state_.PakFile, ArtistBytes()))) {
    names << FromCp1251(album);
  }
  Album->SetNames(names);
  SetCountCaption(AlbumGroup, Album, "Альбом", Album->count());
  Album->setCurrentIndex(0);
  Album->lineEdit()->setCursorPosition(0);  // a long title shows its beginning
}

void TMainForm::FillTrackList() {
  // The state is reset first, so that an album without texts keeps no album information and no
  // track index from the previous album.
  ImageAlbum->setEnabled(false);
  state_.AlbumInfo = InfoAlbumTP{};
  state_.CurrentTrackIndex = -1;
  Track->clear();
  const AlbumView view = ReadAlbumView(state_.PakFile, ArtistBytes(), AlbumBytes());
  if (!view.Tracks) {
    // No texts here (for example a typed name that is no artist): an empty list says 0.
    SetCountCaption(TrackGroup, Track, "Список текстов", 0);
    return;
  }
  QStringList items;
  for (const std::string& line : view.Tracks->Items) items << FromCp1251(line);
  Track->SetItems(items);
  SetCountCaption(TrackGroup, Track, "Список текстов", view.Tracks->TrackCount);

  state_.AlbumInfo = view.Info;
  // The count is taken from the track list rather than from the album information read with it.
  state_.AlbumInfo.TrackCount = view.Tracks->TrackCount;
  ArL2->SetValue(FromCp1251(ShortenText(view.Info.Artist, kArtistLabelLength)), FromCp1251(view.Info.Artist));
  AlL2->SetValue(FromCp1251(ShortenText(view.Info.Album, kAlbumLabelLength)), FromCp1251(view.Info.Album));
  YeL2->SetValue(FromCp1251(view.Info.Year));
  // The button is only turned on here; ClearTextPane is what turns it off.
  if (!view.Info.Description.empty()) DetailBt->setEnabled(true);
  // There are three cases. An album marked kNoImage gets the placeholder. An album with a small
  // cover entry has it shown. Otherwise the label keeps its picture and stays disabled from the
  // start of this method.
  if (view.Info.Image == kNoImage) {
    ShowNoCover();
  } else if (!view.Cover.SmallEntry.empty()) {
    ShowCover(view.Cover.SmallEntry, view.Cover.CanEnlarge);
  }
}

void TMainForm::ShowCover(const std::string& entryName, bool hasLargeCover) {
  // The picture passes through the temporary folder, as the viewer of the large cover's does.
  const std::optional<std::string> picture = state_.PakFile.ReadEntry(entryName);
  // When the entry yields nothing, the label keeps its previous picture and only its enabled state
  // is set below.
  if (picture) {
    const std::filesystem::path file(state_.TempImageFile);
    // Either failure shows the placeholder and returns before the enabled state is set, so the
    // label stays disabled.
    try {
      EnsurePrivateFolder(file.parent_path());  // made again when removed while the program runs
      WriteFileAtomically(file, *picture);
    } catch (const PlatformError& error) {
      ShowNoCover();
      ReportCoverFailure(error.Failure().Text, error.Failure().SystemError);
      return;
    } catch (const FileWriteError& error) {
      ShowNoCover();
      ReportCoverFailure("Не удаётся записать файл " + QuotedForUser(file) + " во временную папку", SystemErrorOf(error));
      return;
    }
    // The pixmap is loaded from the file before it is removed; a failed removal is ignored and
    // does not stop the cover from showing.
    ImageAlbum->setPixmap(QPixmap(QString::fromStdString(file.string())));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  ImageAlbum->setEnabled(hasLargeCover);
}

void TMainForm::ReportCoverFailure(const std::string& text, int systemError) {
  // The flag is not cleared anywhere here, so later failures in the same run show only the
  // placeholder.
  if (coverFailureReported_) return;
  coverFailureReported_ = true;
  // Message builds the final text, with ReasonText turning the system error number into the
  // dialogs' wording.
  const UserFailure failure{"Обложка альбома не показана. " + text, systemError};
  ShowError("Ошибка!", QString::fromStdString(failure.Message(ReasonText())));
}

void TMainForm::ShowNoCover() {
  ImageAlbum->setPixmap(ui::ResourcePixmap(ui::res::kNotImage));
  ImageAlbum->setEnabled(false);
}

void TMainForm::ClearTextPane() {
  // Empties the three information labels and the status bar's track panel.
  for (ElidedLabel* value : {ArL2, AlL2, YeL2, StatusTrack}) value->SetValue({});
  Track->clear();
  ViewText->Clear();
  DetailBt->setEnabled(false);
  SetSaveEnabled(false, false);
  ShowNoCover();
}

}  // namespace zelvo
