/*
 * Computes one SHA-256 over every entry except the digest entry, and compares its hex text with
 * that entry's first line. The same read also hashes each entry alone into a seal of offset,
 * length and hash. Entries are read in pieces of at most 1 MB.
 */
#include "core/update/update_digest.h"

#include <algorithm>

#include "core/library/archive/archive_format.h"
#include "core/library/archive/file_io.h"
#include "core/update/library_plan.h"
#include "core/update/update_file.h"

namespace zelvo::update {
namespace {

constexpr std::size_t kHexDigits = 64;
// The most of an entry held in memory at once while it is read.
constexpr std::int64_t kPieceSize = std::int64_t{1} << 20;

// Only lowercase hex is accepted; uppercase digits are refused.
bool IsDigestText(std::string_view text) {
  return text.size() == kHexDigits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

void EntryDigest::Add(std::string_view name, std::string_view bytes) {
  Begin(name, static_cast<std::int64_t>(bytes.size()));
  Continue(bytes);
}

void EntryDigest::Begin(std::string_view name, std::int64_t length) {
  std::string head(name);
  // The zero byte ends the name, so a name and the length after it cannot run together
  // differently.
  head.push_back('\0');
  char lengthBytes[4];
  archive_format::PutInt32(lengthBytes, static_cast<std::int32_t>(length));
  head.append(lengthBytes, sizeof lengthBytes);
  hash_.Update(head);
}

std::string EntryDigest::EntryText() {
  const Sha256Hash digest = hash_.Finish();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : digest) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xF]);
  }
  // The line ending lets the result be compared with a stated line plus "\r\n".
  return text + "\r\n";
}

ReadEntries ReadUpdateEntries(const TPAKFile& update) {
  const std::optional<int> digestIndex = update.IndexOf(kDigestEntry);
  std::optional<std::string> stated;
  if (digestIndex) {
    stated = FirstControlLine(update, kDigestEntry, 0);
    if (!IsDigestText(*stated))
      throw PlanError("the entry \"" + std::string(kDigestEntry) + "\" does not hold a SHA-256 digest");
  }
  const archive_io::PosixFile& file = update.ActiveFile();
  auto seal = std::make_shared<UpdateSeal>();
  EntryDigest digest;
  std::string piece;
  for (int i = 0; i < update.EntryCount(); ++i) {
    // With no digest entry, the optional is empty and never equals i, so every entry is hashed.
    if (i == digestIndex) continue;
    const EntryRecord record = update.Record(i);
    digest.Begin(record.Name, record.Length);
    Sha256 entry;
    // An empty entry skips the loop, but its name and zero length still enter the digest and its
    // seal holds the hash of nothing.
    for (std::int64_t done = 0; done < record.Length; done += static_cast<std::int64_t>(piece.size())) {
      // A 2.5 MB entry is read as 1 MB, 1 MB, then 0.5 MB.
      piece.resize(static_cast<std::size_t>(std::min<std::int64_t>(record.Length - done, kPieceSize)));
      file.ReadInto(record.Offset + done, piece.data(), piece.size());
      digest.Continue(piece);
      entry.Update(piece);
    }
    seal->Add(record.Offset, record.Length, entry.Finish());
  }
  if (stated && digest.EntryText() != *stated + "\r\n")
    throw PlanError("the SHA-256 digest in \"" + std::string(kDigestEntry) + "\" does not match the other entries: the file was damaged");
  // A missing digest is accepted, and the result is marked Missing.
  return {stated ? DigestState::Matched : DigestState::Missing, std::move(seal)};
}

}  // namespace zelvo::update
