/*
 * Reads and writes whole files as raw bytes for tests. Both streams open in binary mode, so no
 * line ending is translated, and a failure to open, read or write throws std::runtime_error naming
 * the file.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zelvo::test {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a write that fails partway throws as well, not only a failed open.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace zelvo::test
