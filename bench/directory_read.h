#pragma once
// The least any opening of a library must do: one sequential read of the archive's
// directory bytes, the baseline the opening and start-up figures are printed beside.
#include <cstddef>
#include <filesystem>

namespace zelvo::bench {

// Reads the directory of the archive `file` in one read; returns the bytes read.
std::size_t PlainDirectoryRead(const std::filesystem::path& file);

}  // namespace zelvo::bench
