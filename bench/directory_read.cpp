#include "bench/directory_read.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace zelvo::bench {
namespace {

std::int32_t ReadInt32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::size_t PlainDirectoryRead(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[16];
  in.read(header, sizeof header);
  const std::int32_t offset = ReadInt32(header + 8);
  const std::int32_t length = ReadInt32(header + 12);
  std::string directory(static_cast<std::size_t>(length), '\0');
  in.seekg(offset);
  in.read(directory.data(), length);
  return static_cast<std::size_t>(in.gcount());
}

}  // namespace zelvo::bench
