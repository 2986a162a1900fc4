#pragma once
// The SHA-256 digest an update carries of its other entries, so that a file damaged on its
// way (a broken download, a flipped bit) is refused before it is applied. It shows damage
// only: whoever makes an update can make its digest too, so it says nothing of who made the
// file.
//
// The digest entry (kDigestEntry, "sha256") holds 64 lower-case hexadecimal digits and CR LF.
// The digest runs over every other entry in directory order: its name, a zero byte, its
// length as 4 bytes little-endian, then its bytes. When the update holds more than one entry
// of that name, the first is the digest and the others count as other entries.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/library/archive/pak_file.h"
#include "core/update/update_seal.h"

namespace zelvo::update {

class EntryDigest {
 public:
  void Add(std::string_view name, std::string_view bytes);
  // An entry whose bytes are fed afterwards, `length` of them in all, by Continue.
  void Begin(std::string_view name, std::int64_t length);
  void Continue(std::string_view bytes) { hash_.Update(bytes); }
  // The digest of the entries added, as the digest entry holds it (with CR LF); ends the digest.
  std::string EntryText();

 private:
  Sha256 hash_;
};

enum class DigestState {
  Matched,  // the update carries a digest and its entries match it
  Missing,  // the update carries no digest: whether it arrived whole cannot be told
};

struct ReadEntries {
  DigestState Digest = DigestState::Missing;
  std::shared_ptr<const UpdateSeal> Seal;  // every entry but the digest, as read here
};

// Reads every entry of the update once, in pieces of a bounded size (never the whole file at
// once, so a limit on the address space does not refuse a large update), sealing each and
// checking the digest. Throws PlanError when the digest entry is not a digest or does not
// match the entries; ArchiveError when the file cannot be read.
ReadEntries ReadUpdateEntries(const TPAKFile& update);

}  // namespace zelvo::update
