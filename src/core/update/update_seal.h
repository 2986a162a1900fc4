#pragma once
// What the check read of an update's entries: the SHA-256 of each entry's bytes. The library
// is written from the update file again after the check, so every entry copied is hashed as
// it is copied and must match: however the file is changed meanwhile (in place, with its
// times put back), the bytes put into the library are the bytes that were checked.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace zelvo::update {

using Sha256Hash = std::array<unsigned char, 32>;

// SHA-256 fed piece by piece.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::string_view bytes);
  // The hash of the bytes fed; ends the hash.
  Sha256Hash Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

class UpdateSeal {
 public:
  void Add(std::int64_t offset, std::int64_t length, const Sha256Hash& hash);
  // The hash of the entry whose bytes lie there; nullptr when the check read none there.
  const Sha256Hash* Find(std::int64_t offset, std::int64_t length) const;

 private:
  static std::uint64_t Key(std::int64_t offset, std::int64_t length);
  // Entries of an archive lie below 2 GB and are shorter: offset and length fit a key.
  std::unordered_map<std::uint64_t, Sha256Hash> hashes_;
};

}  // namespace zelvo::update
