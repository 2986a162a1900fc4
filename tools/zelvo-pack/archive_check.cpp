#include "archive_check.h"

#include <cstdint>
#include <cstring>

#include "archive_image.h"
#include "core/text/cp1251.h"

namespace zelvo::pack {
namespace {

std::string RecordLabel(std::size_t index, std::string_view record) {
  const std::size_t end = record.substr(0, kNameFieldSize).find('\0');
  const std::string name(record.substr(0, end == std::string_view::npos ? kNameFieldSize : end));
  return "record " + std::to_string(index) + " (\"" + Cp1251ToUtf8(name) + "\")";
}

// The directory records: names terminated in their field, data contiguous from the end of
// the header up to the directory, in record order.
void CheckRecords(std::string_view directory, std::int64_t directoryOffset, ArchiveCheck& check) {
  std::int64_t expectedOffset = static_cast<std::int64_t>(kHeaderSize);
  for (std::size_t i = 0; i < check.EntryCount; ++i) {
    const std::string_view record = directory.substr(i * kRecordSize, kRecordSize);
    const std::string label = RecordLabel(i, record);
    if (std::memchr(record.data(), '\0', kNameFieldSize) == nullptr)
      check.Problems.push_back(label + ": name has no zero byte within 120 bytes");
    else if (record[0] == '\0')
      check.Problems.push_back(label + ": name is empty");
    const std::int32_t offset = GetInt32(record, kNameFieldSize);
    const std::int32_t length = GetInt32(record, kNameFieldSize + 4);
    if (length < 0) {
      check.Problems.push_back(label + ": negative length " + std::to_string(length));
      continue;
    }
    if (offset != expectedOffset)
      check.Problems.push_back(label + ": data at offset " + std::to_string(offset) + ", expected " +
                               std::to_string(expectedOffset) + " (records must be contiguous and in order)");
    expectedOffset = static_cast<std::int64_t>(offset) + length;
    if (expectedOffset > directoryOffset)
      check.Problems.push_back(label + ": data runs to " + std::to_string(expectedOffset) +
                               ", past the directory at " + std::to_string(directoryOffset));
  }
  if (expectedOffset < directoryOffset)
    check.Problems.push_back("gap of " + std::to_string(directoryOffset - expectedOffset) +
                             " bytes between the last entry's data and the directory");
}

}  // namespace

ArchiveCheck CheckArchive(std::string_view bytes) {
  ArchiveCheck check;
  if (bytes.size() < kHeaderSize) {
    check.Problems.push_back("file is " + std::to_string(bytes.size()) + " bytes, shorter than the 16-byte header");
    return check;
  }
  if (bytes.substr(0, 6) != std::string_view("ZELVO\0", 6)) check.Problems.push_back("magic is not \"ZELVO\" and a zero byte");
  const std::int64_t directoryOffset = GetInt32(bytes, 8);
  const std::int64_t directoryLength = GetInt32(bytes, 12);
  const auto size = static_cast<std::int64_t>(bytes.size());
  bool layoutSound = true;
  if (directoryOffset < static_cast<std::int64_t>(kHeaderSize)) {
    check.Problems.push_back("directory offset " + std::to_string(directoryOffset) + " lies inside the header");
    layoutSound = false;
  }
  if (directoryLength < 0 || directoryLength % static_cast<std::int64_t>(kRecordSize) != 0) {
    check.Problems.push_back("directory length " + std::to_string(directoryLength) + " is not a multiple of 128");
    layoutSound = false;
  }
  if (directoryOffset + directoryLength != size) {
    check.Problems.push_back("directory (offset " + std::to_string(directoryOffset) + ", length " +
                             std::to_string(directoryLength) + ") does not end at the end of the file (" +
                             std::to_string(size) + " bytes)");
    layoutSound = false;
  }
  if (!layoutSound) return check;
  check.EntryCount = static_cast<std::size_t>(directoryLength) / kRecordSize;
  CheckRecords(bytes.substr(static_cast<std::size_t>(directoryOffset)), directoryOffset, check);
  return check;
}

}  // namespace zelvo::pack
