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
#include <memory>
#include <string>
#include <string_view>

#include "core/library/archive/pak_file.h"

namespace zelvo::update {

class EntryDigest {
 public:
  EntryDigest();
  ~EntryDigest();
  EntryDigest(const EntryDigest&) = delete;
  EntryDigest& operator=(const EntryDigest&) = delete;

  void Add(std::string_view name, std::string_view bytes);
  // The digest of the entries added, as the digest entry holds it (with CR LF); ends the digest.
  std::string EntryText();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

enum class DigestState {
  Matched,  // the update carries a digest and its entries match it
  Missing,  // the update carries no digest: whether it arrived whole cannot be told
};

// Reads the update's entries through a map of the file, without copying them. Throws
// PlanError when the digest entry is not a digest or does not match the entries.
DigestState CheckUpdateDigest(const TPAKFile& update);

}  // namespace zelvo::update
