#pragma once
// The phrase test straight on a track's stored (scrambled) bytes. The answer is the one the
// phrase test gives on the lines that DecodeScrambledBytes yields without the by-product
// line: stored bytes holding a line break or a zero, or decoding to a zero, go that slow
// way, so the fast ones never differ.
//
// The fast way looks only for the phrase's rarest letter: a vector loop descrambles the
// bytes against the key (the key byte depends on the position) and marks the bytes that
// fold to that letter or need the slow way; only the marked places are read letter by
// letter, back and forth. A phrase whose every letter is Е (which has four spellings) is
// matched by descrambling and folding every byte through one table per key position.
#include <cstdint>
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
  enum class Verdict { Found, Absent, Slow };
  Verdict ScanFromAnchor(std::string_view stored, std::string_view phraseForm, std::size_t anchor) const;
  Verdict MatchesAround(std::string_view stored, std::size_t at, std::size_t row, std::string_view phraseForm,
                        std::size_t anchor) const;
  bool ContainsByTables(std::string_view stored, std::string_view phraseForm, std::string& scratch) const;
  bool ContainsSlowly(std::string_view stored, std::string_view phraseForm) const;
  unsigned char Letter(std::string_view stored, std::size_t at, std::size_t row) const {
    return tables_[row * 256 + static_cast<unsigned char>(stored[at])];
  }

  std::string key_;
  bool caseSensitive_;
  // kRows tables of 256 bytes, row r for the byte at 0-based position p with (p + 1) mod
  // key length == r; 0 drops the byte, kSpecial sends the text the slow way, else the letter.
  std::vector<unsigned char> tables_;
  std::size_t rows_ = 1;
  // The key byte of each row, repeated so that a vector's worth can be read from any row.
  std::vector<unsigned char> keyStream_;
  std::vector<std::uint32_t> rowWrap_;  // rowWrap_[i] == i mod rows_, as far as keyStream_ goes
};

}  // namespace zelvo::search
