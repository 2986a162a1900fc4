#pragma once
// The vector loop of the phrase scan: finds the next stored byte that either descrambles to
// the letter looked for or sends the text the slow way, reading 32 or 16 bytes a step (AVX2
// where the processor has it, else SSE2; byte by byte elsewhere).
#include <cstddef>

namespace zelvo::search {

struct MarkQuery {
  // keyStream[r] is the key byte of row r (see ScrambledTextScanner), and the stream goes
  // on for kMarkStreamSlack more bytes, repeating the key, so a vector can start at any row.
  const unsigned char* keyStream = nullptr;
  std::size_t keyLength = 1;
  // A descrambled byte is looked for when (byte | foldMask) == target.
  unsigned char foldMask = 0;
  unsigned char target = 0;
};

inline constexpr std::size_t kMarkStreamSlack = 32;

// The first position in [from, size) whose stored byte is a line break or a zero, whose
// descrambled byte is a zero, or whose descrambled byte is the one looked for; size when
// none. The byte at 0-based position p is descrambled with the key byte of row (p + 1) mod
// keyLength.
std::size_t NextMark(const unsigned char* stored, std::size_t from, std::size_t size, const MarkQuery& query);

}  // namespace zelvo::search
