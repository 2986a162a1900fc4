#pragma once
// Reading the small files the program keeps for the user (the settings, the hidden-artist
// list). They can be anything a user or another program put there: only a regular file of
// bounded size is read, opened so that a FIFO or a device can never block the start.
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
