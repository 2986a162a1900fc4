#include "ui/pages/save/save_text_action.h"

#include <QFile>

#include "ui/pages/save/file_dialog.h"
#include "ui/text/qt_cp1251.h"
#include "ui/text/system_error_text.h"

namespace zelvo {
namespace {

// The result's message, with the system's reason in Russian when a call failed.
QString FailureText(const SaveResult& result) {
  const QString message = QString::fromStdString(result.Message);
  if (result.SystemError == 0) return message;
  return message + QStringLiteral(": ") + SystemErrorText(result.SystemError) + QLatin1Char('.');
}

}  // namespace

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
  const std::filesystem::path target(QFile::encodeName(fileName).toStdString());
  const auto format = SaveFormatOf(target);
  if (!format) {
    dialogs.ShowError(QString::fromStdString(UnknownFormatMessage(target)));
    return SaveOutcome::NotWritten;
  }
  if (!dialogs.ConfirmReplace(fileName)) return SaveOutcome::NotWritten;
  const SaveResult result = WriteSavedText(state, selection, *format, target);
  if (!result.Written) {
    dialogs.ShowError(FailureText(result));
    return SaveOutcome::NotWritten;
  }
  return SaveOutcome::Written;
}

}  // namespace zelvo
