/*
 * Serializes and parses the fixed-size parts of the phrase index file: the header, segment records
 * and directory entries. Put writes each field in little-endian order and Get reads the fields
 * back in the same order. The encoders append to a caller's string and the decoders read from a
 * raw pointer, leaving bounds to the caller, except DecodeHeader, which first checks the length,
 * magic, version and the header's own CRC. Crc32 wraps zlib and serves the header as well as the
 * callers' checks of tables, directories and lists.
 */
#include "core/search/index/index_format.h"

#include <zlib.h>

#include <cstring>

namespace zelvo::search::index_format {
namespace {

// Appends the low sizeof(Number) bytes of value, lowest first; signed values go through uint64_t,
// so an int64_t of -1 writes eight 0xFF bytes.
template <typename Number>
void Put(std::string& out, Number value) {
  for (std::size_t i = 0; i < sizeof(Number); ++i) out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
}

template <typename Number>
Number Get(const unsigned char*& at) {
  // Reads sizeof(Number) bytes lowest first and advances the caller's pointer past them, so
  // consecutive calls walk the fields in order; nothing here checks the end of the buffer.
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i) value |= std::uint64_t{at[i]} << (8 * i);
  at += sizeof(Number);
  return static_cast<Number>(value);
}

// The last four of the 160 header bytes hold the CRC of the 156 before them.
constexpr std::size_t kHeaderCrcAt = kHeaderSize - 4;

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (!bytes.empty()) {
    // zlib's crc32 takes a uInt length, so the bytes are fed in pieces of at most 2^30; the
    // running value carries across pieces, giving the CRC of the whole view.
    const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
    bytes.remove_prefix(piece);
  }
  return static_cast<std::uint32_t>(crc);
}

std::string EncodeHeader(const Header& header) {
  std::string out(kMagic);
  Put(out, kVersion);
  Put(out, header.textCount);
  Put(out, header.library.device);
  Put(out, header.library.inode);
  Put(out, header.library.size);
  Put(out, header.library.changeSeconds);
  Put(out, header.library.changeNanoseconds);
  out.append(reinterpret_cast<const char*>(header.library.directoryDigest.data()), header.library.directoryDigest.size());
  out.append(reinterpret_cast<const char*>(header.keyDigest.data()), header.keyDigest.size());
  Put(out, header.segmentCount);
  Put(out, header.tableCrc);
  Put(out, header.fileSize);
  Put(out, header.tableOffset);
  // The fields take 144 bytes (8 magic, 4 version, 4 count, 40 of identity numbers, two 32-byte
  // digests, then 4+4+8+8); zero padding brings them to 156 so the CRC lands at its fixed place.
  out.resize(kHeaderCrcAt, '\0');
  Put(out, Crc32(out));
  return out;
}

std::optional<Header> DecodeHeader(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + kMagic.size();
  // The version is read before the CRC is checked, and `at` is left just past it, so the field
  // reads below continue from there in encoding order.
  if (Get<std::uint32_t>(at) != kVersion) return std::nullopt;
  const auto* crcAt = reinterpret_cast<const unsigned char*>(bytes.data()) + kHeaderCrcAt;
  if (Get<std::uint32_t>(crcAt) != Crc32(bytes.substr(0, kHeaderCrcAt))) return std::nullopt;
  Header header;
  header.textCount = Get<std::uint32_t>(at);
  header.library.device = Get<std::uint64_t>(at);
  header.library.inode = Get<std::uint64_t>(at);
  header.library.size = Get<std::uint64_t>(at);
  header.library.changeSeconds = Get<std::int64_t>(at);
  header.library.changeNanoseconds = Get<std::int64_t>(at);
  std::memcpy(header.library.directoryDigest.data(), at, header.library.directoryDigest.size());
  at += header.library.directoryDigest.size();
  std::memcpy(header.keyDigest.data(), at, header.keyDigest.size());
  at += header.keyDigest.size();
  header.segmentCount = Get<std::uint32_t>(at);
  header.tableCrc = Get<std::uint32_t>(at);
  header.fileSize = Get<std::uint64_t>(at);
  header.tableOffset = Get<std::uint64_t>(at);
  return header;
}

void AppendSegmentRecord(std::string& out, const SegmentRecord& record) {
  Put(out, record.textBegin);
  Put(out, record.textCount);
  Put(out, record.dataOffset);
  Put(out, record.dataBytes);
  Put(out, record.directoryOffset);
  Put(out, record.directoryCount);
  Put(out, record.directoryCrc);
}

SegmentRecord DecodeSegmentRecord(const unsigned char* bytes) {
  SegmentRecord record;
  record.textBegin = Get<std::uint32_t>(bytes);
  record.textCount = Get<std::uint32_t>(bytes);
  record.dataOffset = Get<std::uint64_t>(bytes);
  record.dataBytes = Get<std::uint64_t>(bytes);
  record.directoryOffset = Get<std::uint64_t>(bytes);
  record.directoryCount = Get<std::uint32_t>(bytes);
  record.directoryCrc = Get<std::uint32_t>(bytes);
  return record;
}

void AppendDirectoryEntry(std::string& out, const DirectoryEntry& entry) {
  Put(out, entry.gram);
  Put(out, entry.count);
  Put(out, entry.offset);
  Put(out, entry.bytes);
  Put(out, entry.crc);
}

DirectoryEntry DecodeDirectoryEntry(const unsigned char* bytes) {
  DirectoryEntry entry;
  entry.gram = Get<std::uint32_t>(bytes);
  entry.count = Get<std::uint32_t>(bytes);
  entry.offset = Get<std::uint32_t>(bytes);
  entry.bytes = Get<std::uint32_t>(bytes);
  entry.crc = Get<std::uint32_t>(bytes);
  return entry;
}

}  // namespace zelvo::search::index_format
