/*
 * Checks that a path names a regular file, saying what it is otherwise, and reads such a file
 * whole up to a size limit.
 */
#include "regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "command_line.h"
#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"

namespace zelvo::pack {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

void RequireRegularFile(const std::filesystem::path& file) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes.
  if (::stat(file.c_str(), &info) != 0) {
    // A missing file is reported as "no such file"; any other stat failure gives the system's
    // error text.
    throw PackError(file.string() + ": " + (errno == ENOENT ? std::string("no such file") : std::strerror(errno)));
  }
  if (!S_ISREG(info.st_mode)) throw PackError(file.string() + ": not a regular file (" + KindOf(info.st_mode) + ")");
}

std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxSize) {
  RequireRegularFile(file);
  try {
    // Opened without waiting and checked again: the name may have changed since.
    const archive_io::PosixFile source(file, archive_io::PosixFile::Access::Read);
    const auto size = static_cast<std::size_t>(source.Size());
    // The size is checked before reading, so a file that is too large is refused without being
    // loaded.
    if (size > maxSize) {
      throw PackError(file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(maxSize) + " that fit");
    }
    return source.ReadAt(0, size);
  } catch (const ArchiveError& error) {
    throw PackError(error.what());
  }
}

}  // namespace zelvo::pack
