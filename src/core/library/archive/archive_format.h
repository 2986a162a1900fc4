#pragma once
// Byte layout of the archive's header and directory records, and the checks that make a
// damaged or hostile archive an ArchiveError instead of a bad read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/entry_names.h"

namespace zelvo::archive_format {

constexpr std::int64_t kHeaderSize = 16;
constexpr std::int64_t kRecordSize = 128;
constexpr std::size_t kNameFieldSize = 120;
constexpr std::size_t kMaxNameLength = kNameFieldSize - 1;  // room for the terminating zero
constexpr std::string_view kMagic = "ZELVO";
constexpr std::string_view kCompressedMagic = "PACZ";

std::int32_t GetInt32(const char* bytes);
void PutInt32(char* bytes, std::int32_t value);

// The header's magic: its first six bytes up to the first zero byte.
std::string_view MagicOf(std::string_view header);
std::string FreshHeader();  // "ZELVO", zero bytes, directory at 16, no records
std::int32_t DirectoryOffset(std::string_view header);
std::int32_t DirectoryLength(std::string_view header);
void SetDirectory(std::string& header, std::int32_t offset, std::int32_t length);

// A 128-byte record: the name, zeros up to 120 bytes, the data offset and length.
std::string EncodeRecord(std::string_view name, std::int32_t offset, std::int32_t length);
// The record's name: its first 120 bytes up to the first zero byte.
std::string_view RecordName(const char* record);

struct EntrySlot {
  std::int32_t offset = 0;
  std::int32_t length = 0;
};

// Where the entries' data lie, record by record.
struct DataPlaces {
  archive_index::LargeVector<EntrySlot> slots;
  // The entries' data lie back to back from offset 16 to the directory, in record order,
  // which adding and removing rely on.
  bool contiguous = true;
  std::int64_t dataEnd = kHeaderSize;  // where the last record's data end
};

// The places and the names, indexed: what an open archive keeps of its directory.
struct Directory : DataPlaces {
  archive_index::EntryNames names;
};

// Checks the header against the file's size: the directory starts after the header and
// lies inside the file. Throws ArchiveError naming the file.
void CheckHeader(std::string_view header, std::int64_t fileSize, const std::filesystem::path& file);

// Appends the records of `recordBytes` (a whole number of records) to `places`, checking
// each on the way: its data must lie between the header and `directoryOffset`. Throws
// ArchiveError at the first record that breaks this. Called a piece of the directory at a
// time, so a hostile directory is refused before more of it is read.
void AppendRecords(DataPlaces& places, std::string_view recordBytes, std::int64_t directoryOffset,
                   const std::filesystem::path& file);
// The same, and the records' names to the directory's index of names.
void AppendRecords(Directory& directory, std::string_view recordBytes, std::int64_t directoryOffset,
                   const std::filesystem::path& file);
// After the last piece: whether the data end where the directory begins.
void FinishDirectory(DataPlaces& places, std::int64_t directoryOffset);

// The text after the last backslash or colon; the whole text when it has neither.
std::string_view FileNamePart(std::string_view fileName);

}  // namespace zelvo::archive_format
