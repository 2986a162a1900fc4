#pragma once
// Where a file the program makes for the user (a songbook) may be written: never over the
// library it reads, never over anything but a regular file (a device, a FIFO, a socket or a
// folder named by mistake would be replaced or fed), and with the real reason when the
// user may not write there. Checked before anything is drawn or written.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelvo {

// A file by device and inode: the same file under any name, link or hard link.
struct FileId {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
};

enum class FileKind { Regular, Folder, CharacterDevice, BlockDevice, Fifo, Socket, Other };

enum class OutputProblem {
  None,
  IsKeptFile,      // the target is, or leads to, the file that must not be written (the library)
  NotRegularFile,  // something else than a regular file stands there; see Kind
  TargetDenied,    // the existing file may not be written; see SystemError
  FolderDenied,    // no file can be made in its folder; see Folder and SystemError
};

struct OutputCheck {
  OutputProblem Problem = OutputProblem::None;
  FileKind Kind = FileKind::Regular;
  int SystemError = 0;
  std::filesystem::path Folder;
};

// What stands at `target` (links followed) and whether a new file may replace it there.
OutputCheck CheckOutputTarget(const std::filesystem::path& target, const FileId& kept);

// "a folder", "a character device", ... for messages of the command-line tool.
std::string_view FileKindName(FileKind kind);

class OutputRefusedError : public std::runtime_error {
 public:
  OutputRefusedError(const std::filesystem::path& target, OutputCheck check);
  const OutputCheck& Check() const { return check_; }

 private:
  OutputCheck check_;
};

// Throws OutputRefusedError (its message in English, naming the target) unless the check
// finds no problem.
void RequireOutputTarget(const std::filesystem::path& target, const FileId& kept);

}  // namespace zelvo
