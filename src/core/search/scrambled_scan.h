#pragma once
// The phrase test straight on a track's stored (scrambled) bytes, in one pass: each byte is
// descrambled, reduced to the letters-only form and folded through one table lookup (one
// table per key position), and the letters are packed into a scratch buffer that is then
// searched for the phrase. The answer is the one the phrase test gives on the lines that
// DecodeScrambledBytes yields without the by-product line: stored bytes holding a line
// break or a zero, or decoding to a zero, go that slow way, so the fast one never differs.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::search {

class ScrambledTextScanner {
 public:
  ScrambledTextScanner(std::string_view key, bool caseSensitive);

  // `phraseForm` is the phrase's letters-only form (LettersForm); empty never matches.
  // `scratch` is the caller's buffer, reused between calls.
  bool Contains(std::string_view stored, std::string_view phraseForm, std::string& scratch) const;

 private:
  bool ContainsSlowly(std::string_view stored, std::string_view phraseForm) const;

  std::string key_;
  bool caseSensitive_;
  // kRows tables of 256 bytes, row r for the byte at 0-based position p with (p + 1) mod
  // key length == r; 0 drops the byte, kSpecial sends the text the slow way, else the letter.
  std::vector<unsigned char> tables_;
  std::size_t rows_ = 1;
};

}  // namespace zelvo::search
