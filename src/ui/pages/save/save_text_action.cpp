/*
 * Runs the save of the text in view as a sequence of steps. A name is proposed from the album
 * artist and the selected track, and the user chooses a path. A name whose extension gives no
 * known format is rejected. The user is asked before a file is replaced; the text is then written,
 * and any failure is reported.
 */
#include "ui/pages/save/save_text_action.h"

#include <QFile>

#include "ui/pages/save/file_dialog.h"
#include "ui/text/archive_error_text.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

FileDialogRequest SaveTextDialogRequest() {
  return FileDialogRequest{
      QStringLiteral("rtf"),
      QStringLiteral("Текст в формате RTF (*.rtf)|*.rtf|HTML-файл (*.htm; *.html)|*.html; *.htm|"
                     "Текстовый файл (*.txt)|*.txt"),
      QStringLiteral("Сохранить текст..."), DefaultSaveFolder()};
}

SaveOutcome SaveTextAction(const AppState& state, const SaveSelection& selection, SaveDialogs& dialogs) {
  QString fileName = FromCp1251(ProposedFileName(state.AlbumInfo.Artist, selection.TrackItem));
  if (!dialogs.ChooseSavePath(SaveTextDialogRequest(), fileName)) return SaveOutcome::Cancelled;
  // QFile::encodeName gives the path in the system's file-name encoding, the form that
  // std::filesystem takes here.
  const std::filesystem::path target(QFile::encodeName(fileName).toStdString());
  const auto format = SaveFormatOf(target);
  if (!format) {
    dialogs.ShowError(QString::fromStdString(UnknownFormatMessage(target)));
    return SaveOutcome::NotWritten;
  }
  // The replace question comes after the format check, so a name with an unknown format never asks
  // about replacing a file that would not be written.
  if (!dialogs.ConfirmReplace(fileName)) return SaveOutcome::NotWritten;
  const SaveResult result = WriteSavedText(state, selection, *format, target);
  if (!result.Written) {
    // A library read error is reported with the data file's name; any other failure uses the
    // writer's own message.
    dialogs.ShowError(QString::fromStdString(
        result.LibraryError
            ? UnreadableLibraryMessage(ArchiveErrorText(*result.LibraryError, FromCp1251(state.DataFileName)).toStdString())
            : result.Message));
    return SaveOutcome::NotWritten;
  }
  return SaveOutcome::Written;
}

}  // namespace zelvo
