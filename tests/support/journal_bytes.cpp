/*
 * Builds rollback-journal bytes by hand for tests. EncodeJournal puts the magic and the fixed
 * fields together, appends the FNV-1a checksum of that header, then the saved bytes and their own
 * checksum. FieldsFor derives every field of a change from the archive bytes and the change
 * offset.
 */
#include "support/journal_bytes.h"

#include <algorithm>
#include <string_view>

namespace zelvo::test {
namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return hash;
}

std::string Uint64(std::uint64_t value) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

}  // namespace

std::string EncodeJournal(const JournalFields& f) {
  std::string header = "ZELVOJN2" + f.oldHeader + f.newHeader + Uint64(f.originalSize) + Uint64(f.changeOffset) +
                       Uint64(f.identity);
  return header + Uint64(Fnv1a(header)) + f.saved + Uint64(Fnv1a(f.saved));
}

JournalFields FieldsFor(const std::string& archive, std::uint64_t changeOffset, const std::string& newHeader) {
  // The identity window is at most 4096 bytes and never reaches into the 16-byte header:
  // changeOffset 5000 gives below 904 and hashes bytes 904 to 4999; changeOffset 100 gives below
  // 16 and hashes bytes 16 to 99.
  const std::size_t below = std::max<std::size_t>(16, changeOffset > 4096 ? changeOffset - 4096 : 0);
  return {archive.substr(0, 16), newHeader, archive.size(), changeOffset,
          Fnv1a(std::string_view(archive).substr(below, changeOffset - below)), archive.substr(changeOffset)};
}

}  // namespace zelvo::test
