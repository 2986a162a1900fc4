#include "core/search/scrambled_scan.h"

#include <cstring>

#include "core/library/catalogue/text_entries.h"
#include "core/search/search_text.h"

namespace zelvo::search {
namespace {

constexpr unsigned char kSpecial = 1;  // below every letter; 0 means "dropped"

// A stored line break or zero changes how the bytes are split and joined before decoding,
// and a decoded zero ends the text: both are left to the exact, slower decoding.
bool NeedsSlowPath(unsigned char stored, unsigned char decoded) {
  return stored == '\r' || stored == '\n' || stored == '\0' || decoded == '\0';
}

}  // namespace

ScrambledTextScanner::ScrambledTextScanner(std::string_view key, bool caseSensitive)
    : key_(key), caseSensitive_(caseSensitive), rows_(key.empty() ? 1 : key.size()) {
  const LetterTable& fold = LetterFold(caseSensitive);
  tables_.resize(rows_ * 256);
  for (std::size_t row = 0; row < rows_; ++row) {
    const auto keyByte = static_cast<unsigned char>(key.empty() ? 0 : key[row]);
    for (int stored = 0; stored < 256; ++stored) {
      const auto decoded = static_cast<unsigned char>(stored - keyByte);
      tables_[row * 256 + static_cast<std::size_t>(stored)] =
          NeedsSlowPath(static_cast<unsigned char>(stored), decoded) ? kSpecial : fold[decoded];
    }
  }
}

bool ScrambledTextScanner::Contains(std::string_view stored, std::string_view phraseForm, std::string& scratch) const {
  if (phraseForm.empty()) return false;
  if (scratch.size() < stored.size()) scratch.resize(stored.size());
  const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
  auto* out = reinterpret_cast<unsigned char*>(scratch.data());
  const unsigned char* tables = tables_.data();
  const std::size_t size = stored.size();
  std::size_t letters = 0;
  unsigned special = 0;
  // Every byte is written, and the count moves on only for letters: no branch per byte.
  const auto step = [&](std::size_t at, std::size_t row) {
    const unsigned char value = tables[row * 256 + in[at]];
    out[letters] = value;
    letters += value > kSpecial;
    special |= value == kSpecial;
  };
  std::size_t at = 0;
  std::size_t row = 1 % rows_;
  for (; at < size && row != 0; ++at) {
    step(at, row);
    if (++row == rows_) row = 0;
  }
  // Whole turns of the key from its first byte.
  for (; at + rows_ <= size; at += rows_) {
    for (std::size_t r = 0; r < rows_; ++r) step(at + r, r);
  }
  for (std::size_t r = 0; at < size; ++at, ++r) step(at, r);
  if (special != 0) return ContainsSlowly(stored, phraseForm);
  return letters >= phraseForm.size() &&
         memmem(out, letters, phraseForm.data(), phraseForm.size()) != nullptr;
}

bool ScrambledTextScanner::ContainsSlowly(std::string_view stored, std::string_view phraseForm) const {
  return LinesContainForm(DropByProductLine(DecodeScrambledBytes(stored, key_)), phraseForm, caseSensitive_);
}

}  // namespace zelvo::search
