/*
 * Writes and reads the format's little-endian 32-bit integers, and builds an archive image in
 * memory. Add checks each name and the size limit, then appends the data and notes its offset and
 * length; Bytes lays out the header, all data and then the directory from what Add collected.
 */
#include "archive_image.h"

#include <limits>

#include "command_line.h"

namespace zelvo::pack {

// Least significant byte first: 0x12345678 is written as 78 56 34 12, and -1 as four FF bytes.
void PutInt32(std::string& out, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t GetInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void ArchiveImage::Add(std::string_view name, std::string_view data) {
  if (name.empty()) throw PackError("an entry name is empty");
  if (name.size() > kMaxNameLength)
    throw PackError("entry name is " + std::to_string(name.size()) + " bytes, at most " +
                    std::to_string(kMaxNameLength) + " fit");
  if (name.find('\0') != std::string_view::npos) throw PackError("an entry name holds a zero byte");
  const std::size_t limit = std::numeric_limits<std::int32_t>::max();
  // The total once this entry is in: header, all data so far plus the new data, and one record for
  // every entry including this one.
  const std::size_t after = kHeaderSize + data_.size() + data.size() + (names_.size() + 1) * kRecordSize;
  if (data.size() > limit || after > limit) throw PackError("the archive would exceed 2 GiB");
  // The first entry's data starts right after the 16-byte header, at 16.
  offsets_.push_back(kHeaderSize + data_.size());
  lengths_.push_back(data.size());
  names_.emplace_back(name);
  data_.append(data);
}

std::string ArchiveImage::Bytes() const {
  const std::size_t directoryOffset = kHeaderSize + data_.size();
  std::string out(kHeaderSize, '\0');
  // The buffer is all zeros, so byte 5 after "ZELVO" and the two reserved bytes stay zero.
  out.replace(0, 5, "ZELVO");
  PutInt32(out, 8, static_cast<std::int32_t>(directoryOffset));
  PutInt32(out, 12, static_cast<std::int32_t>(names_.size() * kRecordSize));
  out.reserve(directoryOffset + names_.size() * kRecordSize);
  out += data_;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    std::string record(kRecordSize, '\0');
    // A name has at most 119 bytes, so at least one zero byte always ends it within the 120-byte
    // field.
    record.replace(0, names_[i].size(), names_[i]);
    PutInt32(record, kNameFieldSize, static_cast<std::int32_t>(offsets_[i]));
    PutInt32(record, kNameFieldSize + 4, static_cast<std::int32_t>(lengths_[i]));
    out += record;
  }
  return out;
}

}  // namespace zelvo::pack
