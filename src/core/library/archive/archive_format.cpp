/*
 * Encodes and decodes the archive's little-endian 32-bit fields, its 16-byte header and its
 * 128-byte records. CheckHeader tests the header against the file size. AppendRecords then takes
 * the directory piece by piece: it refuses each record whose data leave the area between the
 * header and the directory, and tracks whether the data lie back to back. FinishDirectory
 * completes that tracking after the last piece. Each check that fails throws a Damaged
 * ArchiveError that names the file and the value at fault.
 */
#include "core/library/archive/archive_format.h"

#include <cstring>

#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"

namespace zelvo::archive_format {
namespace {

[[noreturn]] void Damaged(const std::filesystem::path& file, const std::string& why) {
  throw ArchiveError(ArchiveError::Kind::Damaged, "The archive \"" + file.string() + "\" is damaged: " + why);
}

std::string Describe(const std::string& name, std::size_t index) {
  // Names are stored in code page 1251 and are converted to UTF-8 for the message.
  return "entry " + std::to_string(index) + " \"" + Cp1251ToUtf8(name) + "\"";
}

}  // namespace

std::int32_t GetInt32(const char* bytes) {
  std::uint32_t value = 0;
  // Byte 3 is shifted in first. For example, the bytes 10 00 00 00 give 16, and FF FF FF FF give
  // 0xFFFFFFFF, which the cast turns into -1.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

void PutInt32(char* bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // The low byte is written first, the inverse of GetInt32.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
}

std::string_view MagicOf(std::string_view header) {
  // If the first six bytes contain no zero, find returns npos and substr keeps all six. For
  // example, "PACZ\0\0" gives "PACZ".
  const std::string_view field = header.substr(0, 6);
  return field.substr(0, field.find('\0'));
}

std::string FreshHeader() {
  std::string header(kHeaderSize, '\0');
  header.replace(0, kMagic.size(), kMagic);
  // An empty archive's directory starts right after the header and has length 0. The offset sits
  // in bytes 8 to 11 and the length in bytes 12 to 15.
  SetDirectory(header, static_cast<std::int32_t>(kHeaderSize), 0);
  return header;
}

// The header must hold at least 16 bytes, because these reads are not bounds-checked.
std::int32_t DirectoryOffset(std::string_view header) { return GetInt32(header.data() + 8); }
std::int32_t DirectoryLength(std::string_view header) { return GetInt32(header.data() + 12); }

void SetDirectory(std::string& header, std::int32_t offset, std::int32_t length) {
  PutInt32(header.data() + 8, offset);
  PutInt32(header.data() + 12, length);
}

std::string EncodeRecord(std::string_view name, std::int32_t offset, std::int32_t length) {
  std::string record(kRecordSize, '\0');
  // A longer name is cut to 119 bytes, so at least one zero byte stays before the offset at byte
  // 120.
  std::memcpy(record.data(), name.data(), std::min(name.size(), kMaxNameLength));
  PutInt32(record.data() + kNameFieldSize, offset);
  PutInt32(record.data() + kNameFieldSize + 4, length);
  return record;
}

std::string_view RecordName(const char* record) {
  const void* zero = std::memchr(record, '\0', kNameFieldSize);
  // If the field has no zero byte, all 120 bytes are the name.
  const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - record) : kNameFieldSize;
  return {record, length};
}

void CheckHeader(std::string_view header, std::int64_t fileSize, const std::filesystem::path& file) {
  // The values are widened to 64 bits so that offset + length cannot overflow. For example,
  // 2147483647 plus 1 gives 2147483648, which exceeds any smaller file.
  const std::int64_t offset = DirectoryOffset(header);
  const std::int64_t length = DirectoryLength(header);
  if (offset < 0) Damaged(file, "the directory offset " + std::to_string(offset) + " is negative");
  if (offset < kHeaderSize) Damaged(file, "the directory offset " + std::to_string(offset) + " lies inside the header");
  if (length < 0) Damaged(file, "the directory length " + std::to_string(length) + " is negative");
  if (offset + length > fileSize) {
    Damaged(file, "the directory (" + std::to_string(length) + " bytes at " + std::to_string(offset) +
                      ") runs past the end of the file (" + std::to_string(fileSize) + " bytes)");
  }
}

void AppendRecords(DataPlaces& places, std::string_view recordBytes, std::int64_t directoryOffset,
                   const std::filesystem::path& file) {
  // A trailing partial record is ignored: 300 bytes give a count of 2.
  const std::size_t count = recordBytes.size() / kRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = recordBytes.data() + i * kRecordSize;
    const EntrySlot slot{GetInt32(record + kNameFieldSize), GetInt32(record + kNameFieldSize + 4)};
    const std::int64_t end = std::int64_t{slot.offset} + slot.length;
    // For example, with the directory at 1000, 100 bytes at offset 950 end at 1050 and are
    // refused, and an offset of 8 lies inside the header.
    if (slot.offset < kHeaderSize || slot.length < 0 || end > directoryOffset) {
      // The index is the number of slots taken so far over all pieces, which is the index this
      // record would get.
      Damaged(file, Describe(std::string(RecordName(record)), places.slots.size()) + " claims " +
                        std::to_string(slot.length) + " bytes at offset " + std::to_string(slot.offset) +
                        ", outside the data area (16 to " + std::to_string(directoryOffset) + ")");
    }
    // Each record's data must start where the previous record's data ended, beginning at 16. For
    // example, 10 bytes at 16, then 5 bytes at 26, stay contiguous. Any gap or overlap clears the
    // flag for good.
    places.contiguous = places.contiguous && slot.offset == places.dataEnd;
    places.dataEnd = end;
    places.slots.push_back(slot);
  }
}

void AppendRecords(Directory& directory, std::string_view recordBytes, std::int64_t directoryOffset,
                   const std::filesystem::path& file) {
  // The cast selects the DataPlaces overload instead of calling this one again.
  AppendRecords(static_cast<DataPlaces&>(directory), recordBytes, directoryOffset, file);
  // Names are added only after every record of the piece has passed the check. The loop covers the
  // same whole records that were counted.
  for (std::size_t at = 0; at + kRecordSize <= recordBytes.size(); at += kRecordSize) {
    directory.names.Append(RecordName(recordBytes.data() + at));
  }
}

void FinishDirectory(DataPlaces& places, std::int64_t directoryOffset) {
  // For example, data that end at 500 with the directory at 512 leave 12 bytes unaccounted for, so
  // contiguous becomes false.
  places.contiguous = places.contiguous && places.dataEnd == directoryOffset;
}

std::string_view FileNamePart(std::string_view fileName) {
  // For example, "C:\songs\a.zelvo" gives "a.zelvo". A forward slash is not treated as a
  // separator.
  const std::size_t cut = fileName.find_last_of("\\:");
  return cut == std::string_view::npos ? fileName : fileName.substr(cut + 1);
}

}  // namespace zelvo::archive_format
