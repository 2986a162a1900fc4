// A new, empty library: "version", a "score" of nothing and the welcome page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/app/constants.h"
#include "core/io/new_file.h"
#include "core/io/write_all.h"
#include "core/library/archive/archive_format.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/edit/library_edit.h"
#include "core/text/cp1251.h"
#include "core/update/update_file.h"

namespace zelvo::edit {
namespace fs = std::filesystem;
namespace {

// The welcome page of a new library (UTF-8 here, stored in windows-1251).
constexpr std::string_view kWelcomePage =
    "<p class=\"Style_1\">Добро пожаловать в «Зельво»!</p>\r\n"
    "<p class=\"Style_2\">Ваша библиотека текстов песен</p>\r\n"
    "<p>Библиотека пока пуста. Добавьте в неё свои песни: «Файл» — «Импорт текстов...» берёт файлы "
    "ChordPro, OpenLyrics и простого текста, «Правка» — «Новый текст...» открывает редактор для текста, "
    "набранного вручную.</p>\r\n";

// The file is laid out as header, then the entries' bytes back to back, then the directory. The
// first entry starts at kHeaderSize, and each later one starts at kHeaderSize plus the bytes
// before it.
std::string EmptyLibraryBytes() {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {std::string(kVersionEntry), JoinLines({std::string(kVersionText)})},
      {std::string(kScoreEntry), update::ScoreText(0, 0, 0)},
      {std::string(kTextFolderPrefix) + std::string(kInfoName), Utf8ToCp1251(kWelcomePage)},
  };
  std::string header = archive_format::FreshHeader();
  std::string data;
  std::string directory;
  for (const auto& [name, bytes] : entries) {
    // The offset counts the header, because data is placed right after it.
    const auto offset = static_cast<std::int32_t>(archive_format::kHeaderSize + data.size());
    directory += archive_format::EncodeRecord(name, offset, static_cast<std::int32_t>(bytes.size()));
    data += bytes;
  }
  // The directory starts where the data ends, at kHeaderSize + data.size().
  archive_format::SetDirectory(header, static_cast<std::int32_t>(archive_format::kHeaderSize + data.size()),
                               static_cast<std::int32_t>(directory.size()));
  return header + data + directory;
}

EditResult SystemFailure(const std::string& what, const fs::path& file, int error) {
  EditResult result;
  // EEXIST maps to Exists, ENOSPC and EDQUOT to NoSpace, EACCES, EROFS and EPERM to ReadOnly, and
  // any other errno to System.
  result.Failure = error == EEXIST ? EditFailure::Exists
                   : error == ENOSPC || error == EDQUOT ? EditFailure::NoSpace
                   : error == EACCES || error == EROFS || error == EPERM ? EditFailure::ReadOnly
                                                                         : EditFailure::System;
  result.Error = what + " \"" + file.string() + "\": " + std::strerror(error);
  result.SystemError = error;
  return result;
}

}  // namespace

// Written whole into a new temporary file beside the target, synced, then linked under the
// target's name, which fails when anything stands there: no half library, nothing replaced.
EditResult CreateLibrary(const fs::path& file) {
  // For "/x/lib.pak" the template is "/x/.lib.pak.XXXXXX". With no parent folder it is
  // ".lib.pak.XXXXXX" in the working folder.
  std::string pathTemplate = (file.has_parent_path() ? file.parent_path() / "" : fs::path()).string() +
                             "." + file.filename().string() + ".XXXXXX";
  const int fd = CreateNewTempFile(pathTemplate);
  if (fd < 0) return SystemFailure("Cannot create the library", file, errno);
  // Only the first error is kept, and each later step runs only while there is none.
  int error = WriteAllBytes(fd, EmptyLibraryBytes(), ::write);
  if (error == 0 && ::fchmod(fd, 0644) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // close runs even after an error, so the descriptor never leaks.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::link(pathTemplate.c_str(), file.c_str()) != 0) error = errno;
  ::unlink(pathTemplate.c_str());
  if (error != 0) return SystemFailure("Cannot create the library", file, error);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // Syncing the folder is best effort: if opening or syncing it fails, the library is still
  // reported as created.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace zelvo::edit
