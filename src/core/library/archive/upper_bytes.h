#pragma once
// The byte mapping of UpperText: ASCII a-z and windows-1251 а-я (0xE0-0xFF) to capitals,
// every other byte (ё included) unchanged. A table, since listings compare names byte by
// byte through it millions of times.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zelvo::archive_text {

inline constexpr std::array<unsigned char, 256> kUpperBytes = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>((c >= 'a' && c <= 'z') || c >= 0xE0 ? c - 32 : c);
  return table;
}();

inline unsigned char UpperByte(char c) { return kUpperBytes[static_cast<unsigned char>(c)]; }

// Negative, zero or positive as UpperText(a) orders before, equal to or after UpperText(b),
// comparing bytes as unsigned; nothing is copied. Names in one folder share long
// beginnings, which are skipped eight equal bytes at a time.
inline int CompareUpper(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  for (; i + 8 <= common; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  for (; i < common; ++i) {
    const unsigned char x = UpperByte(a[i]);
    const unsigned char y = UpperByte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool StartsWithUpper(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareUpper(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace zelvo::archive_text
