#include "core/library/archive/name_index.h"

#include <array>
#include <bit>

#include "core/text/case_fold.h"

namespace zelvo::archive_index {
namespace {

using FoldTable = std::array<unsigned char, 256>;

// Built on first use: the case rules live in another file, whose statics may not be ready
// while this file's are initialised.
const FoldTable& Fold() {
  static const FoldTable table = [] {
    FoldTable lower{};
    for (int i = 0; i < 256; ++i) lower[i] = static_cast<unsigned char>(LowerCp1251(static_cast<char>(i)));
    return lower;
  }();
  return table;
}

std::uint64_t FoldedHash(std::string_view name) {
  const FoldTable& fold = Fold();
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : name) {
    hash ^= fold[static_cast<unsigned char>(c)];
    hash *= 0x100000001b3ULL;
  }
  // Spreads the bits, so that both the table position (low bits) and the tag (high bits) vary.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  return hash ^ (hash >> 33);
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const FoldTable& fold = Fold();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

}  // namespace

void NameIndex::Build(const std::vector<std::string>& names) {
  slots_.clear();
  used_ = 0;
  Grow(names, names.size());
}

void NameIndex::Append(const std::vector<std::string>& names, int index) {
  if ((used_ + 1) * 2 > slots_.size()) Grow(names, static_cast<std::size_t>(index));
  Insert(names, index);
}

namespace {

std::uint64_t Tag(std::uint64_t hash) { return hash & 0xFFFFFFFF00000000ULL; }
int IndexIn(std::uint64_t slot) { return static_cast<int>(slot & 0xFFFFFFFFULL) - 1; }

}  // namespace

std::optional<int> NameIndex::Find(const std::vector<std::string>& names, std::string_view name) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint64_t hash = FoldedHash(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if (slot == 0) return std::nullopt;
    if (Tag(slot) == Tag(hash) && FoldedEqual(names[static_cast<std::size_t>(IndexIn(slot))], name)) {
      return IndexIn(slot);
    }
  }
}

void NameIndex::Insert(const std::vector<std::string>& names, int index) {
  const std::string& name = names[static_cast<std::size_t>(index)];
  const std::uint64_t hash = FoldedHash(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if (slot == 0) {
      slots_[at] = Tag(hash) | static_cast<std::uint32_t>(index + 1);
      ++used_;
      return;
    }
    // An earlier record of the same name keeps its place.
    if (Tag(slot) == Tag(hash) && FoldedEqual(names[static_cast<std::size_t>(IndexIn(slot))], name)) return;
  }
}

// Re-creates the table, at most half full, from the first `count` names.
void NameIndex::Grow(const std::vector<std::string>& names, std::size_t count) {
  slots_.assign(std::bit_ceil(std::max<std::size_t>(16, (count + 1) * 2)), 0);
  used_ = 0;
  for (std::size_t i = 0; i < count; ++i) Insert(names, static_cast<int>(i));
}

}  // namespace zelvo::archive_index
