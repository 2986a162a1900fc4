#pragma once
// The two shapes of a posting list (ascending text numbers within a segment): delta
// varints (7 bits a byte, low first; the first number as is, then each one's distance from
// the one before) and a bitmap (bit t of byte t / 8 set for text t).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::search {

void AppendVarint(std::string& out, std::uint32_t value);

// For a list the builder made itself.
template <typename Visit>
void ForEachPosting(std::string_view varints, Visit&& visit) {
  std::uint32_t text = 0;
  bool first = true;
  for (std::size_t at = 0; at < varints.size();) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(varints[at++]);
      value |= std::uint32_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    text = first ? value : text + value;
    first = false;
    visit(text);
  }
}

// Decodes a list read from a file into `texts`: false unless it holds exactly `count`
// strictly ascending numbers below `limit`.
bool DecodeVarints(std::string_view varints, std::uint32_t count, std::uint32_t limit, std::vector<std::uint32_t>& texts);

// Keeps the texts whose bit is set in a bitmap of `bitmap.size()` bytes (texts beyond it
// are not in the list).
void KeepInBitmap(std::string_view bitmap, std::vector<std::uint32_t>& texts);

// Keeps the texts that `sorted` (ascending) also holds.
void KeepInSorted(const std::vector<std::uint32_t>& sorted, std::vector<std::uint32_t>& texts);

}  // namespace zelvo::search
