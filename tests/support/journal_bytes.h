#pragma once
// Rollback journals encoded from their layout, independently of the code under test:
// "ZELVOJN2", the archive header before and after the change, the size before, the change
// offset, the checksum of the 4096 bytes (at most, none of the header) below it, the checksum
// of all that; the saved bytes; their checksum (64-bit FNV-1a, integers little-endian).
#include <cstdint>
#include <string>

namespace zelvo::test {

struct JournalFields {
  std::string oldHeader;
  std::string newHeader;
  std::uint64_t originalSize = 0;
  std::uint64_t changeOffset = 0;
  std::uint64_t identity = 0;
  std::string saved;
};

std::string EncodeJournal(const JournalFields& fields);

// The journal fields of a change of `archive` from `changeOffset` on, its header becoming `newHeader`.
JournalFields FieldsFor(const std::string& archive, std::uint64_t changeOffset, const std::string& newHeader);

}  // namespace zelvo::test
