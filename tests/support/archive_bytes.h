#pragma once
// Archive bytes encoded straight from the layout, independently of the code under test:
// a 16-byte header ("ZELVO\0", 2 zero bytes, directory offset, directory length), the
// entries' data back to back, then one 128-byte record per entry (the name zero-padded to
// 120 bytes, data offset, data length); integers 32-bit little-endian. The header and
// record pieces are there for tests that build damaged archives on purpose.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::test {

inline constexpr std::string_view kArchiveMagic{"ZELVO\0", 6};

struct ArchiveEntry {
  std::string name;  // as stored: windows-1251
  std::string data;
};

std::string Int32(std::int32_t value);
std::int32_t Int32At(std::string_view bytes, std::size_t at);

std::string ArchiveHeader(std::string_view magic6, std::int32_t directoryOffset, std::int32_t directoryLength);
std::string ArchiveRecord(std::string_view name, std::int32_t offset, std::int32_t length);

// A well-formed archive holding the entries in this order.
std::string EncodeArchive(const std::vector<ArchiveEntry>& entries);
void WriteArchive(const std::filesystem::path& file, const std::vector<ArchiveEntry>& entries);

}  // namespace zelvo::test
