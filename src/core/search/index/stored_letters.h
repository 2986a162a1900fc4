#pragma once
// The letters-only form (search_text.h), folded without case, of a track's stored
// (scrambled) bytes: what the index is built from. Any text the case-sensitive or the
// case-insensitive phrase test finds a phrase in holds the phrase's case-free form in this
// form, so the index never misses a text the scan would find. Bytes that change how the
// text is split into lines (stored line breaks and zeros, decoded zeros) send the text
// through the exact decoding of its lines, as the scan does.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::search {

class StoredTextLetters {
 public:
  explicit StoredTextLetters(std::string_view key);

  // Replaces `letters` with the form of `stored`.
  void Read(std::string_view stored, std::string& letters) const;

 private:
  std::string key_;
  std::vector<unsigned char> keyBytes_;  // the key byte for each position, from position 0
};

}  // namespace zelvo::search
