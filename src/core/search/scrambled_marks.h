#pragma once
// The vector loop of the phrase scan: finds the next stored bytes that either descramble to
// the letter looked for or send the text the slow way, reading 64 or 16 bytes a step (AVX2
// where the processor has it, else SSE2; byte by byte elsewhere).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvo::search {

struct MarkQuery {
  // keyStream[r] is the key byte of row r (see ScrambledTextScanner), and the stream goes
  // on for kMarkStreamSlack more bytes, repeating the key, so a vector can start at any row.
  const unsigned char* keyStream = nullptr;
  std::size_t keyLength = 1;
  // rowWrap[i] == i mod keyLength, for i < keyLength + kMarkStreamSlack: no division per mark.
  const std::uint32_t* rowWrap = nullptr;
  // A descrambled byte is looked for when (byte | foldMask) == target.
  unsigned char foldMask = 0;
  unsigned char target = 0;
};

inline constexpr std::size_t kMarkStreamSlack = 64;

// A run of at most 64 stored bytes [begin, end) and which of them are marked: bit i for
// begin + i.
// No marks means the bytes up to the end of the text hold none.
struct MarkedRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::uint64_t marks = 0;
  std::size_t rowOfBegin = 0;
  std::size_t rowOfEnd = 0;
};

// The first run from `from` on holding a mark: a stored byte that is a line break or a
// zero, that descrambles to a zero, or that descrambles to the byte looked for. The byte at
// 0-based position p is descrambled with the key byte of row (p + 1) mod keyLength; `row`
// is the row of `from`.
MarkedRun NextMarkedRun(const unsigned char* stored, std::size_t from, std::size_t size, const MarkQuery& query,
                        std::size_t row);

// The loops, for holding them against each other: NextMarkedRun runs the last of those
// this processor has.
enum class MarkLoop { Bytes, Sse2, Avx2 };
std::vector<MarkLoop> AvailableMarkLoops();
MarkedRun NextMarkedRunBy(MarkLoop loop, const unsigned char* stored, std::size_t from, std::size_t size,
                          const MarkQuery& query, std::size_t row);

}  // namespace zelvo::search
