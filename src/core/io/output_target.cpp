/*
 * Decides, before anything is written, whether a path may be replaced by a new file made in its
 * folder, and words any refusal. CheckOutputTarget stats the target. A missing target needs only a
 * folder that can take a new file. An existing one must not be the kept file, must be a regular
 * file the user may write, and its resolved folder must take a new file. RequireOutputTarget
 * throws that verdict as OutputRefusedError, whose message comes from Describe.
 */
#include "core/io/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zelvo {
namespace {

namespace fs = std::filesystem;

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISCHR(mode)) return FileKind::CharacterDevice;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

// The folder in which the replacing file is made: that of the file a link finally names.
fs::path FolderOf(const fs::path& target, bool exists) {
  std::error_code error;
  // canonical follows links, so the folder is the final target's. If it fails, the path's own
  // parent is used.
  const fs::path resolved = exists ? fs::canonical(target, error) : fs::path();
  const fs::path folder = (!exists || error ? target : resolved).parent_path();
  // A bare name such as "out.txt" has an empty parent, which means the current folder.
  return folder.empty() ? fs::path(".") : folder;
}

OutputCheck FolderCheck(const fs::path& folder) {
  struct stat st {};
  int error = 0;
  // W_OK lets the replacing file be created and X_OK lets names in the folder be reached;
  // AT_EACCESS checks with the effective IDs.
  if (::stat(folder.c_str(), &st) != 0) error = errno;
  else if (!S_ISDIR(st.st_mode)) error = ENOTDIR;
  else if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) error = errno;
  if (error == 0) return {};
  return {OutputProblem::FolderDenied, FileKind::Regular, error, folder};
}

std::string Describe(const fs::path& target, const OutputCheck& check) {
  const std::string quoted = "\"" + target.string() + "\"";
  switch (check.Problem) {
    case OutputProblem::IsKeptFile:
      return "the output " + quoted + " is the library itself; refusing to write over it";
    case OutputProblem::NotRegularFile:
      return "the output " + quoted + " is " + std::string(FileKindName(check.Kind)) +
             ", not a regular file; refusing to replace it";
    case OutputProblem::TargetDenied:
      return "cannot write " + quoted + ": " + std::strerror(check.SystemError);
    case OutputProblem::FolderDenied:
      return "cannot write " + quoted + ": cannot make a file in the folder \"" + check.Folder.string() +
             "\": " + std::strerror(check.SystemError);
    case OutputProblem::None:
      break;
  }
  // Reached for None, or for a value outside the enumeration.
  return "cannot write " + quoted;
}

}  // namespace

OutputCheck CheckOutputTarget(const fs::path& target, const FileId& kept) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    // Any failure other than ENOENT is reported against the target; a missing file is judged only
    // by its folder.
    if (errno != ENOENT) return {OutputProblem::TargetDenied, FileKind::Regular, errno, {}};
    return FolderCheck(FolderOf(target, false));
  }
  // Matching device and inode catch the kept file even under another name or through a link.
  if (static_cast<std::uint64_t>(st.st_dev) == kept.Device && static_cast<std::uint64_t>(st.st_ino) == kept.Inode)
    return {OutputProblem::IsKeptFile, FileKind::Regular, 0, {}};
  const FileKind kind = KindOf(st.st_mode);
  if (kind != FileKind::Regular) return {OutputProblem::NotRegularFile, kind, 0, {}};
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return {OutputProblem::TargetDenied, FileKind::Regular, errno, {}};
  return FolderCheck(FolderOf(target, true));
}

std::string_view FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::Regular:
      return "a regular file";
    case FileKind::Folder:
      return "a folder";
    case FileKind::CharacterDevice:
      return "a character device";
    case FileKind::BlockDevice:
      return "a block device";
    case FileKind::Fifo:
      return "a FIFO (named pipe)";
    case FileKind::Socket:
      return "a socket";
    case FileKind::Other:
      break;
  }
  return "a special file";
}

OutputRefusedError::OutputRefusedError(const fs::path& target, OutputCheck check)
    : std::runtime_error(Describe(target, check)), check_(std::move(check)) {}

void RequireOutputTarget(const fs::path& target, const FileId& kept) {
  OutputCheck check = CheckOutputTarget(target, kept);
  if (check.Problem != OutputProblem::None) throw OutputRefusedError(target, std::move(check));
}

}  // namespace zelvo
