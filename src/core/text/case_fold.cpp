/*
 * Folds windows-1251 letter case through one 256-entry table built at compile time. LowerCp1251
 * looks a byte up, and FoldCaseCp1251 and EqualNoCaseCp1251 apply it byte by byte, which works
 * because every character of the code page is one byte. UpperAscii touches ASCII only.
 */
#include "core/text/case_fold.h"

#include <array>

namespace zelvo {
namespace {

constexpr std::array<unsigned char, 256> BuildLowerTable() {
  std::array<unsigned char, 256> table{};
  // Starts from identity, so digits, punctuation and small letters map to themselves.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c + 32);
  // These capitals and their small letters lie 32 apart, as in ASCII: 0xC0 becomes 0xE0.
  for (int c = 0xC0; c <= 0xDF; ++c) table[c] = static_cast<unsigned char>(c + 32);  // А-Я
  // Capitals of the code page's other Cyrillic letters and their small letters:
  // Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ.
  constexpr std::array<std::array<unsigned char, 2>, 15> kPairs = {{{0x80, 0x90},
                                                                    {0x81, 0x83},
                                                                    {0x8A, 0x9A},
                                                                    {0x8C, 0x9C},
                                                                    {0x8D, 0x9D},
                                                                    {0x8E, 0x9E},
                                                                    {0x8F, 0x9F},
                                                                    {0xA1, 0xA2},
                                                                    {0xA3, 0xBC},
                                                                    {0xA5, 0xB4},
                                                                    {0xA8, 0xB8},
                                                                    {0xAA, 0xBA},
                                                                    {0xAF, 0xBF},
                                                                    {0xB2, 0xB3},
                                                                    {0xBD, 0xBE}}};
  // Each pair is capital, then small letter; only the capital's entry changes.
  for (const auto& [upper, lower] : kPairs) table[upper] = lower;
  return table;
}

// Built while compiling: other files' statics fold names while they are initialised.
constexpr std::array<unsigned char, 256> kLower = BuildLowerTable();

}  // namespace

// The cast to unsigned char keeps bytes above 0x7F from indexing with a negative value.
char LowerCp1251(char c) { return static_cast<char>(kLower[static_cast<unsigned char>(c)]); }

std::string FoldCaseCp1251(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = LowerCp1251(c);
  return folded;
}

bool EqualNoCaseCp1251(std::string_view a, std::string_view b) {
  // Lengths must match first, since folding never changes a text's length.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerCp1251(a[i]) != LowerCp1251(b[i])) return false;
  return true;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

}  // namespace zelvo
