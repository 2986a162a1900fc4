#include "core/search/index/stored_letters.h"

#include "core/library/catalogue/text_entries.h"
#include "core/search/search_text.h"

namespace zelvo::search {
namespace {

bool SplitsLines(unsigned char stored, unsigned char decoded) {
  return stored == '\r' || stored == '\n' || stored == '\0' || decoded == '\0';
}

}  // namespace

StoredTextLetters::StoredTextLetters(std::string_view key) : key_(key) {
  // The byte at position p is descrambled with key[(p + 1) mod length].
  if (key.empty()) {
    keyBytes_.assign(1, 0);
    return;
  }
  for (std::size_t p = 0; p < key.size(); ++p) keyBytes_.push_back(static_cast<unsigned char>(key[(p + 1) % key.size()]));
}

void StoredTextLetters::Read(std::string_view stored, std::string& letters) const {
  const LetterTable& fold = LetterFold(false);
  letters.resize(stored.size());
  auto* out = reinterpret_cast<unsigned char*>(letters.data());
  const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
  const std::size_t turn = keyBytes_.size();
  std::size_t count = 0;
  bool splits = false;
  // Every byte is written and the count moves on only for letters: no branch per byte.
  for (std::size_t at = 0, k = 0; at < stored.size(); ++at) {
    const auto decoded = static_cast<unsigned char>(in[at] - keyBytes_[k]);
    if (++k == turn) k = 0;
    splits |= SplitsLines(in[at], decoded);
    out[count] = fold[decoded];
    count += out[count] != 0;
  }
  letters.resize(count);
  if (!splits) return;
  letters.clear();
  for (const std::string& line : DropByProductLine(DecodeScrambledBytes(stored, key_))) letters += LettersForm(line, false);
}

}  // namespace zelvo::search
