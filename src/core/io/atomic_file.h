#pragma once
// Replacing a file so that a crash, a full disk or a failed write never leaves it empty or
// half written: the bytes go to a temporary file in the same folder, are synced, and the
// temporary file is renamed over the target.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelvo {

class FileWriteError : public std::runtime_error {
 public:
  // `message` is for logs and the command-line tool; windows say `systemError` in words.
  FileWriteError(const std::string& message, int systemError)
      : std::runtime_error(message), systemError_(systemError) {}

  // The error number of the call that failed.
  int SystemError() const { return systemError_; }

 private:
  int systemError_;
};

// Writes `bytes` to `target`, replacing it atomically. A symbolic link is written through:
// its final target is replaced, in that target's folder. A replaced file keeps its
// permissions; a file the user may not write is refused as writing into it would be.
// Temporary files left in that folder by an earlier write that was killed are removed.
// Throws FileWriteError naming the file; the target is then untouched.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The same for a file that a writer makes by itself: `fill` writes the whole file at the
// path it is given, which names a temporary file beside the target that exists already
// (empty): the very file made for it, whatever happens to its name in the folder meanwhile. When
// `fill` throws, the temporary file is removed and the target left untouched.
void WriteFileAtomicallyWith(const std::filesystem::path& target,
                             const std::function<void(const std::filesystem::path& temporary)>& fill);

// Reads a whole file; throws FileWriteError (naming the file) when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace zelvo
