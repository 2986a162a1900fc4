/*
 * Checks an archive file's raw bytes against the layout rules and gathers readable problem lines
 * instead of stopping at the first one. CheckArchive first checks the file size, the magic and the
 * header's directory offset and length; only when that layout holds does CheckRecords walk the
 * directory records. Problems counts every problem in ArchiveCheck but keeps the text of only the
 * first kMaxListedProblems.
 */
#include "archive_check.h"

#include <algorithm>
#include <cstdint>

#include "archive_image.h"
#include "core/text/cp1251.h"

namespace zelvo::pack {
namespace {

class Problems {
 public:
  explicit Problems(ArchiveCheck& check) : check_(check) {}
  // The count grows for every problem, so a caller can report how many went unlisted, e.g. 130
  // found, 100 kept, 30 more.
  void Add(std::string problem) {
    if (++check_.ProblemCount <= kMaxListedProblems) check_.Problems.push_back(std::move(problem));
  }

 private:
  ArchiveCheck& check_;
};

// The name ends at the first zero byte within the name field, or fills all 120 bytes when there is
// none, and is shown as UTF-8.
std::string RecordLabel(std::size_t index, std::string_view record) {
  const std::size_t end = record.substr(0, kNameFieldSize).find('\0');
  const std::string name(record.substr(0, end == std::string_view::npos ? kNameFieldSize : end));
  return "record " + std::to_string(index) + " (\"" + Cp1251ToUtf8(name) + "\")";
}

// The directory records: names not empty (a name of all 120 bytes, without a zero, is
// read whole), data contiguous from the end of the header up to the directory, in record
// order. Read a piece at a time.
void CheckRecords(const archive_io::PosixFile& file, std::int64_t directoryOffset, ArchiveCheck& check,
                  Problems& problems) {
  // 8192 records of 128 bytes make a piece of 1 MiB.
  constexpr std::size_t kRecordsPerPiece = 8192;
  // Each record's data must start where the previous one ended, beginning just after the 16-byte
  // header: data at 16 with length 100 makes 116 the next expected offset.
  std::int64_t expectedOffset = static_cast<std::int64_t>(kHeaderSize);
  std::string piece;
  for (std::size_t first = 0; first < check.EntryCount; first += kRecordsPerPiece) {
    const std::size_t count = std::min(kRecordsPerPiece, check.EntryCount - first);
    piece = file.ReadAt(directoryOffset + static_cast<std::int64_t>(first * kRecordSize), count * kRecordSize);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view record = std::string_view(piece).substr(i * kRecordSize, kRecordSize);
      const std::string label = RecordLabel(first + i, record);
      if (record[0] == '\0') problems.Add(label + ": the name is empty");
      const std::int32_t offset = GetInt32(record, kNameFieldSize);
      const std::int32_t length = GetInt32(record, kNameFieldSize + 4);
      if (offset < 0) problems.Add(label + ": the data offset " + std::to_string(offset) + " is negative");
      if (length < 0) {
        problems.Add(label + ": the length " + std::to_string(length) + " is negative");
        // A negative length leaves expectedOffset unchanged, so the next record is compared with
        // the end of the last record whose length could be used.
        continue;
      }
      // A negative offset has already been reported, so it is not compared as well, but it still
      // moves expectedOffset on.
      if (offset >= 0 && offset != expectedOffset)
        problems.Add(label + ": data at offset " + std::to_string(offset) + ", expected " +
                     std::to_string(expectedOffset) + " (records must be contiguous and in order)");
      expectedOffset = static_cast<std::int64_t>(offset) + length;
      if (expectedOffset > directoryOffset)
        problems.Add(label + ": data runs to " + std::to_string(expectedOffset) + ", past the directory at " +
                     std::to_string(directoryOffset));
    }
  }
  // After the last record the data must reach the directory; with no entries this compares the
  // header's end with the directory offset.
  if (expectedOffset < directoryOffset)
    problems.Add("gap of " + std::to_string(directoryOffset - expectedOffset) +
                 " bytes between the last entry's data and the directory");
}

}  // namespace

ArchiveCheck CheckArchive(const archive_io::PosixFile& file) {
  ArchiveCheck check;
  Problems problems(check);
  const std::int64_t size = file.Size();
  // A file shorter than the header yields one problem and EntryCount 0.
  if (size < static_cast<std::int64_t>(kHeaderSize)) {
    problems.Add("the file is " + std::to_string(size) + " bytes, shorter than the 16-byte header");
    return check;
  }
  const std::string header = file.ReadAt(0, kHeaderSize);
  // A wrong magic is reported, but the layout checks still run.
  if (header.substr(0, 6) != std::string_view("ZELVO\0", 6)) problems.Add("the magic is not \"ZELVO\" and a zero byte");
  const std::int64_t directoryOffset = GetInt32(header, 8);
  const std::int64_t directoryLength = GetInt32(header, 12);
  bool layoutSound = true;
  // Every layout problem clears layoutSound, and all of them are still tested, so several can be
  // listed at once.
  const auto broken = [&](std::string problem) {
    problems.Add(std::move(problem));
    layoutSound = false;
  };
  if (directoryOffset < 0)
    broken("the directory offset " + std::to_string(directoryOffset) + " is negative");
  else if (directoryOffset < static_cast<std::int64_t>(kHeaderSize))
    broken("the directory offset " + std::to_string(directoryOffset) + " lies inside the header");
  if (directoryLength < 0)
    broken("the directory length " + std::to_string(directoryLength) + " is negative");
  else if (directoryLength % static_cast<std::int64_t>(kRecordSize) != 0)
    broken("the directory length " + std::to_string(directoryLength) + " is not a multiple of 128");
  // Both values are held in 64 bits, so their sum cannot overflow even when each is near the
  // 32-bit maximum.
  if (directoryOffset + directoryLength != size)
    broken("the directory (offset " + std::to_string(directoryOffset) + ", length " + std::to_string(directoryLength) +
           ") does not end at the end of the file (" + std::to_string(size) + " bytes)");
  // Records are read only when the directory lies wholly within the file after the header.
  if (!layoutSound) return check;
  // A directory length of 256, for example, makes 2 records.
  check.EntryCount = static_cast<std::size_t>(directoryLength) / kRecordSize;
  CheckRecords(file, directoryOffset, check, problems);
  return check;
}

}  // namespace zelvo::pack
