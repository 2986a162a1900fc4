/*
 * Reads an archive's directory using the offset and length in the 16-byte header, streaming
 * exactly that many bytes through a caller's buffer. Both public reads share ReadDirectory and
 * differ only in the buffer they pass it: a reused 1 MB piece, or one buffer as large as the whole
 * directory.
 */
#include "bench/directory_read.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace zelvo::bench {
namespace {

std::int32_t ReadInt32(const char* bytes) {
  std::uint32_t value = 0;
  // The integers are little-endian: bytes[3] is the most significant, so 04 03 02 01 gives
  // 0x01020304.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

// Reads the directory into `buffer` a piece of at most its size at a time.
std::size_t ReadDirectory(const std::filesystem::path& file, std::string& buffer) {
  std::ifstream in(file, std::ios::binary);
  char header[16];
  in.read(header, sizeof header);
  const std::int32_t offset = ReadInt32(header + 8);
  const std::int32_t length = ReadInt32(header + 12);
  in.seekg(offset);
  std::size_t done = 0;
  // The loop ends once the length is reached or the stream fails, so a short file returns fewer
  // bytes than the header claims.
  while (done < static_cast<std::size_t>(length) && in) {
    in.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), length - done)));
    done += static_cast<std::size_t>(in.gcount());
  }
  return done;
}

}  // namespace

std::size_t PlainDirectoryRead(const std::filesystem::path& file) {
  std::string piece(std::size_t{1} << 20, '\0');
  return ReadDirectory(file, piece);
}

std::size_t WholeDirectoryRead(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[16];
  in.read(header, sizeof header);
  // The max with 1 keeps the buffer non-empty when the header gives a directory length of zero.
  std::string directory(static_cast<std::size_t>(std::max(ReadInt32(header + 12), 1)), '\0');
  return ReadDirectory(file, directory);
}

}  // namespace zelvo::bench
