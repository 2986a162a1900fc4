/*
 * Hands on only the bytes from ReadRegularFile: each problem, whether missing, too large or a
 * failed call, becomes an empty optional.
 */
#include "core/io/small_file.h"

#include "core/io/regular_file.h"

namespace zelvo {

std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  RegularFileRead read = ReadRegularFile(file, maxBytes);
  if (read.Problem != FileReadProblem::None) return std::nullopt;
  return std::move(read.Bytes);
}

}  // namespace zelvo
