#pragma once
// Replacing a file so that a crash, a full disk or a failed write never leaves it empty or
// half written: the bytes go to a temporary file in the same folder, are synced, and the
// temporary file is renamed over the target.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelvo {

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to `target`, replacing it atomically. Throws FileWriteError with a message
// that names the file and the system's reason; the target is then untouched.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file; throws FileWriteError (naming the file) when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace zelvo
