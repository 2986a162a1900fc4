#pragma once
// An open-addressing hash table of small numbers (entry indices, folder numbers), found by a
// hash and a test of equality that the caller supplies; the keys themselves stay with the
// caller. A slot takes 4 bytes: the number + 1 in the low 24 bits (0 marks a free slot) and
// 8 bits of the hash above them, so that a probe rarely has to test a key that does not
// match. An archive of at most 2 GB holds fewer than 2^24 records of 128 bytes, so 24 bits
// always suffice.
#include <bit>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zelvo::archive_index {

// Mixes the bits of a hash, so that both the table position (low bits) and the tag (high
// bits) vary.
inline std::uint64_t SpreadHash(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  return hash ^ (hash >> 33);
}

class NameIndex {
 public:
  static constexpr std::uint32_t kMaxNumber = (1U << 24) - 2;

  void Clear() {
    slots_.clear();
    used_ = 0;
  }

  // Room for `count` numbers without growing.
  void Reserve(std::size_t count) {
    if (SlotsFor(count) > slots_.size() && used_ == 0) slots_.assign(SlotsFor(count), 0);
  }

  // The number stored under a key equal to the one of `hash`, as `equal(number)` tells.
  template <typename Equal>
  std::optional<std::uint32_t> Find(std::uint64_t hash, Equal equal) const {
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) return std::nullopt;
      if (Tag(slot) == TagOf(hash) && equal(NumberIn(slot))) return NumberIn(slot);
    }
  }

  // Stores `number` under `hash` unless a number with an equal key is there already: that
  // one is returned then, and the table is unchanged (the first of equal keys wins).
  // `hashOf(number)` gives the hash of any stored number, for when the table grows.
  template <typename Equal, typename HashOf>
  std::optional<std::uint32_t> Insert(std::uint64_t hash, std::uint32_t number, Equal equal, HashOf hashOf) {
    if (number > kMaxNumber) throw std::length_error("Too many names for the archive's index");
    if (SlotsFor(used_ + 1) > slots_.size()) Grow(SlotsFor(used_ + 1), hashOf);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) {
        slots_[at] = (TagOf(hash) << 24) | (number + 1);
        ++used_;
        return std::nullopt;
      }
      if (Tag(slot) == TagOf(hash) && equal(NumberIn(slot))) return NumberIn(slot);
    }
  }

 private:
  // At most half full: probes stay short.
  static std::size_t SlotsFor(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(16, count * 2)); }
  static std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 56); }
  static std::uint32_t Tag(std::uint32_t slot) { return slot >> 24; }
  static std::uint32_t NumberIn(std::uint32_t slot) { return (slot & 0xFFFFFFU) - 1; }

  template <typename HashOf>
  void Grow(std::size_t size, HashOf hashOf) {
    std::vector<std::uint32_t> old(size, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t slot : old) {
      if (slot == 0) continue;
      std::size_t at = hashOf(NumberIn(slot)) & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<std::uint32_t> slots_;
  std::size_t used_ = 0;
};

}  // namespace zelvo::archive_index
