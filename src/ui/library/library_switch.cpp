/*
 * Switches the running program to another library file. The file must exist, be writable and not
 * be locked by another process; it is then test-opened read-only on the side before the state is
 * changed. Only after that are the state's file fields replaced and the library opened. If that
 * opening fails, the fields are put back and the old library is reopened.
 */
#include "ui/library/library_switch.h"

#include <system_error>

#include "core/library/catalogue/library_open.h"
#include "core/text/cp1251.h"
#include "platform/system/library_places.h"
#include "platform/system/platform_error.h"
#include "platform/system/process_locks.h"

namespace zelvo::ui {
namespace {

// The start-up's messages end by saying that the program cannot start; here it goes on
// with the library it had.
QString RunningProgramText(const std::string& message) {
  // For example, "X\r\nПрограмма не может быть запущена..." becomes "X\r\nОткрытой остаётся
  // прежняя библиотека."; a message without that ending is kept whole.
  QString text = QString::fromStdString(message);
  const qsizetype end = text.indexOf("\r\nПрограмма не может быть запущена");
  if (end >= 0) text.truncate(end);
  return text + "\r\nОткрытой остаётся прежняя библиотека.";
}

bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other) {
  std::error_code error;
  // Any error, such as no library file in use, counts as different files, so the write and lock
  // checks run.
  return std::filesystem::equivalent(one, other, error);
}

void ForgetWhatBelongedToThePreviousLibrary(AppState& state) {
  state.SearchResults.clear();
  state.SearchQuery.clear();
  state.FoundPhrase.clear();
  state.SavedPhrase.clear();
  state.AlbumInfo = InfoAlbumTP{};
  state.CurrentTrackIndex = -1;
  state.ArtistListScroll = 0;
}

}  // namespace

std::optional<QString> SwitchLibrary(AppState& state, const std::filesystem::path& file) {
  // The name is kept in windows-1251 for the state's DataFileName.
  const std::string name = Utf8ToCp1251(file.filename().string());
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return RunningProgramText("Файл " + QuotedForUser(file) + " не найден или не является файлом библиотеки.");
  }
  // The library in use holds its own lock on its file: only another file is tested.
  if (!SameFile(file, LibraryFileOf(state))) {
    if (!MayWriteFile(file)) {
      return RunningProgramText("Нет права записи в файл " + QuotedForUser(file) +
                                ". Из меню открываются библиотеки, которые программа может изменять.");
    }
    if (IsFileInUse(file)) return RunningProgramText("Файл " + QuotedForUser(file) + " используется другим процессом.");
  }
  {
    TPAKFile probe;
    const LibraryOpenResult checked = OpenLibraryFile(probe, file, name, OpenMode::ReadOnly);
    // The probe is scoped so it is gone before the state is touched.
    if (!checked.Opened()) return RunningProgramText(checked.Message);
  }
  const std::filesystem::path previousFile = state.LibraryFile;
  const std::filesystem::path previousUserCopy = state.LibraryUserCopy;
  const std::string previousName = state.DataFileName;
  state.LibraryFile = std::filesystem::absolute(file, error);
  // If the path cannot be made absolute, it is stored as given.
  if (error) state.LibraryFile = file;
  state.LibraryUserCopy.clear();
  state.DataFileName = name;
  const OpenLibraryResult opened = OpenLibrary(state);
  if (opened.Opened()) {
    ForgetWhatBelongedToThePreviousLibrary(state);
    return std::nullopt;
  }
  // Changed between the check and the opening: the library before it comes back.
  state.LibraryFile = previousFile;
  state.LibraryUserCopy = previousUserCopy;
  state.DataFileName = previousName;
  // The result of reopening the old library is not examined; the message returned is the new
  // library's.
  OpenLibrary(state);
  return RunningProgramText(opened.Message);
}

}  // namespace zelvo::ui
