#pragma once
// Writes archive files byte by byte, without TPAKFile: test libraries and large synthetic
// libraries. Layout: 16-byte header "ZELVO\0", 2 zero bytes, directory offset, directory
// length; the entries' data; one 128-byte record per entry (name, zero-padded to 120
// bytes, data offset, data length), all integers 32-bit little-endian.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::bench {

struct ArchiveEntry {
  std::string Name;  // windows-1251, at most 119 bytes
  std::string Data;
};

// The bytes of an archive holding the entries in this order.
std::string ArchiveBytes(const std::vector<ArchiveEntry>& entries);

// Streams entries into an archive file; the directory is kept in memory until Finish.
class ArchiveFileWriter {
 public:
  explicit ArchiveFileWriter(const std::filesystem::path& file);
  ~ArchiveFileWriter();
  ArchiveFileWriter(const ArchiveFileWriter&) = delete;
  ArchiveFileWriter& operator=(const ArchiveFileWriter&) = delete;

  void Add(std::string_view name, std::string_view data);
  // Writes the directory and the header and closes the file.
  void Finish();

 private:
  void Write(std::string_view bytes);

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string directory_;
  std::int64_t offset_ = 16;
};

}  // namespace zelvo::bench
