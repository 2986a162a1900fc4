#pragma once
// Reading small files that anyone may have put under a name (the settings, the hidden-artist
// list, pictures named by pages): only a regular file of bounded size is read, opened so that
// a FIFO or a device can never block the program, and the caller learns why a file was not.
#include <cstddef>
#include <filesystem>
#include <string>

namespace zelvo {

enum class FileReadProblem {
  None,
  Missing,         // nothing of that name (a dangling link counts as missing)
  NotRegularFile,  // a folder, a FIFO, a device, a socket, or a link to one of them
  TooLarge,        // larger than the limit: a damaged file, not settings
  SystemError,     // it could not be opened or read; see SystemError
};

struct RegularFileRead {
  FileReadProblem Problem = FileReadProblem::None;
  int SystemError = 0;  // the errno of the failed call, for FileReadProblem::SystemError
  std::string Bytes;    // the whole file when Problem is None
};

// Reads `file` (following links) when it is a regular file of at most `maxBytes` bytes.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace zelvo
