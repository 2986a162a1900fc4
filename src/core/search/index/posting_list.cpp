/*
 * Checks and narrows posting lists. Writers append each number with AppendVarint. A query checks
 * each list it reads from the file with DecodeVarints, then keeps in `texts` only the numbers
 * another list also holds, through KeepInBitmap or KeepInSorted, so the set shrinks list by list.
 */
#include "core/search/index/posting_list.h"

#include <algorithm>

namespace zelvo::search {

// Low 7 bits come first and every byte but the last has its high bit set: 300 becomes 0xAC 0x02. A
// 32-bit value takes at most five bytes.
void AppendVarint(std::string& out, std::uint32_t value) {
  char bytes[5];
  std::size_t size = 0;
  while (value >= 0x80) {
    bytes[size++] = static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  bytes[size++] = static_cast<char>(value);
  out.append(bytes, size);
}

bool DecodeVarints(std::string_view varints, std::uint32_t count, std::uint32_t limit, std::vector<std::uint32_t>& texts) {
  texts.clear();
  if (count > varints.size()) return false;  // every number takes a byte at least
  texts.reserve(count);
  const auto* at = reinterpret_cast<const unsigned char*>(varints.data());
  const auto* end = at + varints.size();
  // The sum is kept in 64 bits, so a huge gap fails the limit test instead of wrapping below it.
  std::uint64_t text = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      // A shift above 28 means a sixth byte, which no 32-bit value needs.
      if (at == end || shift > 28) return false;
      const unsigned char byte = *at++;
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    // A zero gap after the first number would repeat a text and break strict ascent.
    if (i > 0 && value == 0) return false;
    text = i == 0 ? value : text + value;
    if (text >= limit) return false;
    texts.push_back(static_cast<std::uint32_t>(text));
  }
  // Bytes left over after `count` numbers also reject the list.
  return at == end;
}

void KeepInBitmap(std::string_view bitmap, std::vector<std::uint32_t>& texts) {
  const auto* bits = reinterpret_cast<const unsigned char*>(bitmap.data());
  std::erase_if(texts, [&](std::uint32_t text) { return text / 8 >= bitmap.size() || (bits[text / 8] & (1u << (text % 8))) == 0; });
}

void KeepInSorted(const std::vector<std::uint32_t>& sorted, std::vector<std::uint32_t>& texts) {
  std::vector<std::uint32_t> kept;
  std::set_intersection(texts.begin(), texts.end(), sorted.begin(), sorted.end(), std::back_inserter(kept));
  texts.swap(kept);
}

}  // namespace zelvo::search
