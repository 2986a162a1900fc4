#include "core/library/archive/rollback_journal.h"

#include <optional>
#include <string>

#include "core/library/archive/file_io.h"

namespace zelvo::archive_io {
namespace {

constexpr std::string_view kMagic = "ZELVOJNL";
constexpr std::size_t kChecksumSize = 8;

class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::string EncodeUint(std::uint64_t value, int size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// Reads fixed-size little-endian integers and byte runs, refusing to run past the end.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::uint64_t> Uint(int size) {
    const auto raw = Bytes(static_cast<std::uint64_t>(size));
    if (!raw) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>((*raw)[static_cast<std::size_t>(i)]);
    return value;
  }
  std::optional<std::string_view> Bytes(std::uint64_t count) {
    if (count > bytes_.size() - position_) return std::nullopt;
    const std::string_view run = bytes_.substr(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return run;
  }
  std::size_t Position() const { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

struct ParsedJournal {
  FileIdentity archive;
  std::int64_t originalSize = 0;
  std::vector<SavedRegion> regions;
};

// The journal's content when it is complete and consistent; nullopt otherwise.
std::optional<ParsedJournal> ParseJournal(std::string_view bytes) {
  if (bytes.size() < kMagic.size() + kChecksumSize) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
  Fnv1a checksum;
  checksum.Add(body);
  JournalReader tail(bytes.substr(body.size()));
  if (tail.Uint(kChecksumSize) != checksum.Value()) return std::nullopt;

  JournalReader reader(body);
  if (reader.Bytes(kMagic.size()) != kMagic) return std::nullopt;
  const auto device = reader.Uint(8);
  const auto inode = reader.Uint(8);
  const auto size = reader.Uint(8);
  const auto count = reader.Uint(4);
  if (!device || !inode || !size || !count || *size > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  ParsedJournal journal;
  journal.archive = {*device, *inode};
  journal.originalSize = static_cast<std::int64_t>(*size);
  for (std::uint64_t i = 0; i < *count; ++i) {
    const auto offset = reader.Uint(8);
    const auto length = reader.Uint(8);
    if (!offset || !length || *offset > *size || *length > *size - *offset) return std::nullopt;
    const auto run = reader.Bytes(*length);
    if (!run) return std::nullopt;
    journal.regions.push_back({static_cast<std::int64_t>(*offset), *run});
  }
  if (reader.Position() != body.size()) return std::nullopt;
  return journal;
}

}  // namespace

std::filesystem::path JournalPathFor(const std::filesystem::path& archive) {
  return std::filesystem::path(archive.string() + ".journal");
}

void WriteJournal(const std::filesystem::path& archive, std::int64_t originalSize,
                  const std::vector<SavedRegion>& regions) {
  const std::filesystem::path journalPath = JournalPathFor(archive);
  const FileIdentity identity = IdentityOf(archive);
  try {
    PosixFile journal(journalPath, PosixFile::Access::CreateTruncate);
    Fnv1a checksum;
    std::int64_t position = 0;
    const auto append = [&](std::string_view bytes) {
      journal.WriteAt(position, bytes);
      checksum.Add(bytes);
      position += static_cast<std::int64_t>(bytes.size());
    };
    append(std::string(kMagic) + EncodeUint(identity.device, 8) + EncodeUint(identity.inode, 8) +
           EncodeUint(static_cast<std::uint64_t>(originalSize), 8) + EncodeUint(regions.size(), 4));
    for (const SavedRegion& region : regions) {
      append(EncodeUint(static_cast<std::uint64_t>(region.offset), 8) + EncodeUint(region.bytes.size(), 8));
      append(region.bytes);
    }
    journal.WriteAt(position, EncodeUint(checksum.Value(), kChecksumSize));
    journal.Sync();
    journal.Close();
    SyncFolderOf(journalPath);
  } catch (const ArchiveError&) {
    // Unfinished, so harmless, but a stale journal must not be mistaken for a fresh one.
    try {
      RemoveFile(journalPath);
    } catch (const ArchiveError&) {
    }
    throw;
  }
}

void CommitJournal(const std::filesystem::path& archive) {
  const std::filesystem::path journalPath = JournalPathFor(archive);
  RemoveFile(journalPath);
  // The change is committed once the name is gone. Should the removal itself not reach the
  // disk, a crash brings back the state before the change, which is still whole.
  try {
    SyncFolderOf(journalPath);
  } catch (const ArchiveError&) {
  }
}

Recovery RecoverFromJournal(const std::filesystem::path& archive) {
  const std::filesystem::path journalPath = JournalPathFor(archive);
  if (!FileExists(journalPath)) return Recovery::NoJournal;
  std::string bytes;
  {
    PosixFile journal(journalPath, PosixFile::Access::Read);
    bytes = journal.ReadAt(0, static_cast<std::size_t>(journal.Size()));
  }
  std::optional<ParsedJournal> parsed = ParseJournal(bytes);
  if (parsed && parsed->archive != IdentityOf(archive)) parsed.reset();
  if (parsed) {
    PosixFile target(archive, PosixFile::Access::ReadWrite);
    for (const SavedRegion& region : parsed->regions) target.WriteAt(region.offset, region.bytes);
    target.Truncate(parsed->originalSize);
    target.Sync();
  }
  RemoveFile(journalPath);
  SyncFolderOf(journalPath);
  return parsed ? Recovery::Restored : Recovery::Discarded;
}

}  // namespace zelvo::archive_io
