/*
 * Builds archive bytes by hand from the layout, never through the code under test. Int32 and
 * Int32At convert 32-bit little-endian integers. ArchiveHeader and ArchiveRecord build single
 * pieces, and EncodeArchive puts them together into a whole archive.
 */
#include "support/archive_bytes.h"

#include "support/file_bytes.h"

namespace zelvo::test {

std::string Int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Lowest byte first: 0x01020304 becomes 04 03 02 01.
  return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
          static_cast<char>(bits >> 24)};
}

std::int32_t Int32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Starts from the highest byte and shifts it up; at() throws if fewer than four bytes remain
  // after at.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return static_cast<std::int32_t>(value);
}

std::string ArchiveHeader(std::string_view magic6, std::int32_t directoryOffset, std::int32_t directoryLength) {
  std::string header(magic6);
  // The magic is padded to 8 bytes with zeros, or cut to 8 if longer.
  header.resize(8, '\0');
  return header + Int32(directoryOffset) + Int32(directoryLength);
}

std::string ArchiveRecord(std::string_view name, std::int32_t offset, std::int32_t length) {
  std::string record(name);
  record.resize(120, '\0');
  return record + Int32(offset) + Int32(length);
}

std::string EncodeArchive(const std::vector<ArchiveEntry>& entries) {
  std::string data;
  std::string directory;
  for (const ArchiveEntry& entry : entries) {
    // Offsets count from the file start, past the 16-byte header. For entries of 5 and 3 bytes,
    // the offsets are 16 and 21, and the directory starts at 24 with length 256.
    directory += ArchiveRecord(entry.name, static_cast<std::int32_t>(16 + data.size()),
                               static_cast<std::int32_t>(entry.data.size()));
    data += entry.data;
  }
  return ArchiveHeader(kArchiveMagic, static_cast<std::int32_t>(16 + data.size()),
                       static_cast<std::int32_t>(directory.size())) +
         data + directory;
}

void WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries) {
  WriteFile(file, EncodeArchive(entries));
}

}  // namespace zelvo::test
