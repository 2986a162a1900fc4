#pragma once
// Files named on the command line: only regular files are read or written as archives and
// sources. A folder, a FIFO or a device under such a name is refused with a message that
// names it (reading a FIFO would wait for a writer, reading /dev/zero would never end).
#include <filesystem>
#include <string>

namespace zelvo::pack {

// Throws PackError "NAME: no such file" or "NAME: not a regular file (a folder)" and the like.
void RequireRegularFile(const std::filesystem::path& file);

// The whole content of a regular file of at most `maxSize` bytes; PackError otherwise.
std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxSize);

}  // namespace zelvo::pack
