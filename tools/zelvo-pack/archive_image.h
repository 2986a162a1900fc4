#pragma once
// Builds a whole archive in memory, for writers that produce a new archive in one go
// (thousands of entries would otherwise rewrite the directory once per entry).
// Layout: 16-byte header ("ZELVO\0", 2 reserved zero bytes, directory offset, directory
// length), the entries' data back to back, then one 128-byte record per entry (name
// zero-terminated within 120 bytes, data offset, data length); integers are 32-bit
// signed little-endian.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::pack {

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kRecordSize = 128;
inline constexpr std::size_t kNameFieldSize = 120;
inline constexpr std::size_t kMaxNameLength = kNameFieldSize - 1;

void PutInt32(std::string& out, std::size_t at, std::int32_t value);
std::int32_t GetInt32(std::string_view bytes, std::size_t at);

class ArchiveImage {
 public:
  // Throws PackError for an empty name, a name over 119 bytes, a name holding a zero
  // byte, or an archive that would outgrow the 32-bit offsets.
  void Add(std::string_view name, std::string_view data);
  std::size_t EntryCount() const { return names_.size(); }
  // The complete archive file.
  std::string Bytes() const;

 private:
  std::string data_;
  std::vector<std::string> names_;
  std::vector<std::size_t> offsets_;
  std::vector<std::size_t> lengths_;
};

}  // namespace zelvo::pack
