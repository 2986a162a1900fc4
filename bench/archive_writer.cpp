/*
 * Builds archives in the layout the header describes, either whole in memory from a list of
 * entries or streamed into a file. Both paths share Header and AppendRecord: each entry's data
 * offset counts from the start of the file, so the first entry starts at 16, right after the
 * header. Directory records pile up in a string that goes after all the data. The file writer
 * first writes a header of zeros, and each Add writes its data straight away. Finish must come
 * last: it writes the directory, seeks back and rewrites the header with the real values.
 */
#include "bench/archive_writer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace zelvo::bench {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kRecordSize = 128;
// The 120-byte name field plus two 4-byte integers make up the 128-byte record.
constexpr size_t kNameField = 120;

void AppendInt32(std::string& out, std::int64_t value) {
  // Only values from 0 to 2^31 - 1 fit, so an archive larger than that stops with length_error
  // instead of wrapping around.
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
    throw std::length_error("archive larger than 32-bit offsets allow");
  const auto v = static_cast<std::uint32_t>(value);
  // The low byte goes first, so 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void AppendRecord(std::string& directory, std::string_view name, std::int64_t offset, size_t length) {
  // At least one zero byte must stay in the field, so a name of 120 bytes or more is refused.
  if (name.size() >= kNameField) throw std::invalid_argument("entry name longer than 119 bytes: " + std::string(name));
  std::string record(name);
  record.resize(kNameField, '\0');
  AppendInt32(record, offset);
  AppendInt32(record, static_cast<std::int64_t>(length));
  directory += record;
}

std::string Header(std::int64_t directoryOffset, size_t directoryLength) {
  std::string header("ZELVO\0\0\0", 8);
  AppendInt32(header, directoryOffset);
  AppendInt32(header, static_cast<std::int64_t>(directoryLength));
  return header;
}

}  // namespace

std::string ArchiveBytes(const std::vector<ArchiveEntry>& entries) {
  std::string data;
  std::string directory;
  for (const auto& entry : entries) {
    // The offset is the header plus the data so far: the first entry sits at 16, and after a
    // 100-byte entry the next one sits at 116.
    AppendRecord(directory, entry.Name, static_cast<std::int64_t>(kHeaderSize + data.size()), entry.Data.size());
    data += entry.Data;
  }
  // The directory starts after all the data: for entries of 100 and 50 bytes, the header holds
  // 166.
  return Header(static_cast<std::int64_t>(kHeaderSize + data.size()), directory.size()) + data + directory;
}

ArchiveFileWriter::ArchiveFileWriter(const std::filesystem::path& file) : path_(file) {
  file_ = std::fopen(file.c_str(), "wb");
  if (file_ == nullptr) throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  // This placeholder takes up the 16 header bytes, so the first Add's offset_ of 16 points just
  // past it. Finish overwrites it.
  Write(Header(0, 0));
}

ArchiveFileWriter::~ArchiveFileWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void ArchiveFileWriter::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(errno));
}

void ArchiveFileWriter::Add(std::string_view name, std::string_view data) {
  // The record is taken before offset_ advances, so it holds where this entry's data starts.
  AppendRecord(directory_, name, offset_, data.size());
  Write(data);
  offset_ += static_cast<std::int64_t>(data.size());
}

void ArchiveFileWriter::Finish() {
  Write(directory_);
  // After the last Add, offset_ is where the directory that was just written begins.
  const std::string header = Header(offset_, directory_.size());
  if (std::fseek(file_, 0, SEEK_SET) != 0) throw std::runtime_error("cannot seek in " + path_.string());
  Write(header);
  const int closed = std::fclose(file_);
  // file_ is cleared before the close result is checked, so the destructor does not close the file
  // a second time, even if this throws.
  file_ = nullptr;
  if (closed != 0) throw std::runtime_error("cannot close " + path_.string() + ": " + std::strerror(errno));
}

}  // namespace zelvo::bench
