#pragma once
// Plain reads of an archive's directory bytes, the baselines the opening and start-up
// figures are printed beside.
#include <cstddef>
#include <filesystem>

namespace zelvo::bench {

// The least any opening must do: one sequential pass over the directory bytes, read in
// pieces of 1 MB into one buffer that is used again. Returns the bytes read.
std::size_t PlainDirectoryRead(const std::filesystem::path& file);
// The directory read whole into one buffer of its size, as a reader that keeps it does.
// On a machine where first touching memory is slow, the buffer's page faults cost far more
// than the reading.
std::size_t WholeDirectoryRead(const std::filesystem::path& file);

}  // namespace zelvo::bench
