#pragma once
// Reading a file named by outside input (a page, a library): only a regular file, only up
// to a size, and never waiting on whatever else may stand under the name.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zelvo {

// The bytes of `file` when it is a regular file of at most `maxBytes` that can be read;
// nothing otherwise. A FIFO, a device or a terminal under the name is refused at once,
// without a read that could block.
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace zelvo
