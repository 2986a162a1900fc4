/*
 * Derives a library's identity from the archive's open file and its entry table, and turns that
 * identity into the index file name. Numbers enter each SHA-256 as eight little-endian bytes
 * through PutNumber, so equal identities hash to equal names.
 */
#include "core/search/index/library_identity.h"

#include <sys/stat.h>

#include "core/library/archive/file_io.h"
#include "core/update/update_seal.h"

namespace zelvo::search {
namespace {

void PutNumber(update::Sha256& sha, std::uint64_t value) {
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  sha.Update(std::string_view(bytes, sizeof bytes));
}

}  // namespace

std::optional<index_format::LibraryIdentity> LibraryIdentityOf(const TPAKFile& archive) {
  if (!archive.IsOpen() || archive.ChangedSinceOpened()) return std::nullopt;
  struct stat info {};
  // fstat on the descriptor already open, so the numbers describe the file whose entries are read
  // below, not whatever the path names now.
  if (::fstat(archive.ActiveFile().Descriptor(), &info) != 0) return std::nullopt;
  index_format::LibraryIdentity identity;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.changeSeconds = info.st_ctim.tv_sec;
  identity.changeNanoseconds = info.st_ctim.tv_nsec;
  update::Sha256 sha;
  for (int i = 0; i < archive.EntryCount(); ++i) {
    const EntryRecord record = archive.Record(i);
    sha.Update(record.Name);
    // Each name is followed by its length, then by the offset and length, each cut to 32 bits and
    // widened to eight bytes.
    PutNumber(sha, record.Name.size());
    PutNumber(sha, static_cast<std::uint32_t>(record.Offset));
    PutNumber(sha, static_cast<std::uint32_t>(record.Length));
  }
  identity.directoryDigest = sha.Finish();
  return identity;
}

std::string PhraseIndexFilePrefix(const index_format::LibraryIdentity& identity) {
  return std::to_string(identity.device) + "-" + std::to_string(identity.inode) + "-";
}

std::string PhraseIndexFileName(const index_format::LibraryIdentity& identity) {
  update::Sha256 sha;
  PutNumber(sha, identity.device);
  PutNumber(sha, identity.inode);
  PutNumber(sha, identity.size);
  // The signed change times enter as their two's-complement bits.
  PutNumber(sha, static_cast<std::uint64_t>(identity.changeSeconds));
  PutNumber(sha, static_cast<std::uint64_t>(identity.changeNanoseconds));
  sha.Update(std::string_view(reinterpret_cast<const char*>(identity.directoryDigest.data()), identity.directoryDigest.size()));
  const update::Sha256Hash digest = sha.Finish();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = PhraseIndexFilePrefix(identity);
  // Half of the 32-byte digest, as 32 lowercase hex digits: device 2049 and inode 131 give
  // "2049-131-" followed by 32 digits and ".zpi".
  for (std::size_t i = 0; i < 16; ++i) {
    name.push_back(kHex[digest[i] >> 4]);
    name.push_back(kHex[digest[i] & 15]);
  }
  return name + ".zpi";
}

}  // namespace zelvo::search
