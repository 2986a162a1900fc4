#pragma once
// The phrase index file. Little-endian throughout:
//   header (kHeaderSize bytes, its own CRC-32 last)
//   per segment: its posting lists, then its directory (DirectoryEntry per trigram, sorted)
//   the segment table (SegmentRecord per segment)
// A segment covers a run of consecutive text numbers (the walk's candidate numbers); its
// posting list of a trigram names the texts of the run whose form holds the trigram, as a
// bitmap or as ascending numbers in delta varints, whichever is smaller. The header names
// the library the index was built from; the table and each directory carry a CRC-32, and
// so does each list, checked when a query reads it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::search::index_format {

inline constexpr std::string_view kMagic = "ZELVOPIX";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 160;
inline constexpr std::size_t kSegmentRecordSize = 40;
inline constexpr std::size_t kDirectoryEntrySize = 20;
inline constexpr std::uint32_t kBitmapFlag = 0x80000000u;  // in DirectoryEntry::gram

using Digest = std::array<unsigned char, 32>;

// Which library file, in which state: a change of the file changes its status-change time,
// an update or an added or removed entry its directory.
struct LibraryIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changeSeconds = 0;
  std::int64_t changeNanoseconds = 0;
  Digest directoryDigest{};
  bool operator==(const LibraryIdentity&) const = default;
};

struct Header {
  LibraryIdentity library;
  Digest keyDigest{};         // of the key the texts were decoded with
  std::uint32_t textCount = 0;  // the walk's candidates
  std::uint32_t segmentCount = 0;
  std::uint64_t fileSize = 0;
  std::uint64_t tableOffset = 0;
  std::uint32_t tableCrc = 0;
};

struct SegmentRecord {
  std::uint32_t textBegin = 0;
  std::uint32_t textCount = 0;
  std::uint64_t dataOffset = 0;
  std::uint64_t dataBytes = 0;
  std::uint64_t directoryOffset = 0;
  std::uint32_t directoryCount = 0;
  std::uint32_t directoryCrc = 0;
};

struct DirectoryEntry {
  std::uint32_t gram = 0;   // the trigram, with kBitmapFlag for a bitmap list
  std::uint32_t count = 0;  // texts in the list
  std::uint32_t offset = 0;  // of the list within the segment's data
  std::uint32_t bytes = 0;
  std::uint32_t crc = 0;
};

std::string EncodeHeader(const Header& header);
// nullopt for anything but a well-formed header of this version.
std::optional<Header> DecodeHeader(std::string_view bytes);

void AppendSegmentRecord(std::string& out, const SegmentRecord& record);
SegmentRecord DecodeSegmentRecord(const unsigned char* bytes);
void AppendDirectoryEntry(std::string& out, const DirectoryEntry& entry);
DirectoryEntry DecodeDirectoryEntry(const unsigned char* bytes);

std::uint32_t Crc32(std::string_view bytes);

// The bytes of a bitmap list of a segment of `texts` texts.
inline std::uint32_t BitmapBytes(std::uint32_t texts) { return (texts + 7) / 8; }

}  // namespace zelvo::search::index_format
