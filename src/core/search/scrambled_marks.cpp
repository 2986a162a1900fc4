/*
 * Finds the next stored bytes a scan must look at. Each byte is descrambled by subtracting the key
 * byte of its row. It is marked when it is a stored zero, line feed or carriage return, when it
 * descrambles to zero, or when its descrambled value ORed with foldMask equals target. The byte
 * loop, the 16-byte SSE2 loop and the 64-byte AVX2 loop mark the same bytes, and the vector loops
 * hand any tail shorter than their width to the byte loop.
 */
#include "core/search/scrambled_marks.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZELVO_MARKS_X86 1
#endif

namespace zelvo::search {
namespace {

// Returns a one-byte run at the first marked byte, with marks 1. With none left, it returns an
// empty run at `size` with marks 0, both rows holding the row reached.
MarkedRun NextMarkedByte(const unsigned char* in, std::size_t from, std::size_t size, const MarkQuery& query,
                         std::size_t row) {
  for (; from < size; ++from) {
    const unsigned char stored = in[from];
    const auto decoded = static_cast<unsigned char>(stored - query.keyStream[row]);
    // The row after this byte wraps at keyLength: with keyLength 3, row 2 is followed by 0.
    const std::size_t next = row + 1 == query.keyLength ? 0 : row + 1;
    if (stored == 0 || stored == '\n' || stored == '\r' || decoded == 0 ||
        static_cast<unsigned char>(decoded | query.foldMask) == query.target) {
      return {from, from + 1, 1, row, next};
    }
    row = next;
  }
  return {size, size, 0, row, row};
}

#ifdef ZELVO_MARKS_X86

// The vector loops keep their row by adding the width modulo the key length, which costs no
// division per step.
__attribute__((target("avx2"))) MarkedRun NextMarkedRunAvx2(const unsigned char* in, std::size_t from,
                                                            std::size_t size, const MarkQuery& query,
                                                            std::size_t row) {
  constexpr std::size_t kWidth = 64;  // two vectors a step: one test and branch for both
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  const __m256i foldMask = _mm256_set1_epi8(static_cast<char>(query.foldMask));
  const __m256i target = _mm256_set1_epi8(static_cast<char>(query.target));
  const auto marksOf = [&](const unsigned char* stored, const unsigned char* key) __attribute__((target("avx2"))) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stored));
    const __m256i decoded = _mm256_sub_epi8(bytes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key)));
    const __m256i breaks = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, lineFeed), _mm256_cmpeq_epi8(bytes, carriageReturn));
    const __m256i zeros = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, zero), _mm256_cmpeq_epi8(decoded, zero));
    const __m256i wanted = _mm256_cmpeq_epi8(_mm256_or_si256(decoded, foldMask), target);
    return _mm256_or_si256(_mm256_or_si256(breaks, zeros), wanted);
  };
  // Each step moves the row by kWidth mod keyLength. With a 5-byte key, 64 bytes move it by 4, so
  // row 3 becomes rowWrap[7], which is 2.
  const std::size_t step = kWidth % query.keyLength;
  for (; from + kWidth <= size; from += kWidth) {
    const __m256i low = marksOf(in + from, query.keyStream + row);
    // The highest key byte read is at row + 63, below keyLength + kMarkStreamSlack because row is
    // below keyLength.
    const __m256i high = marksOf(in + from + 32, query.keyStream + row + 32);
    const std::size_t next = query.rowWrap[row + step];
    // testz on the OR of both halves tests all 64 bytes with one branch. Only on a hit are the two
    // 32-bit masks joined, the low half in bits 0 to 31.
    if (!_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high))) {
      const std::uint64_t marks = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
                                  std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
      return {from, from + kWidth, marks, row, next};
    }
    row = next;
  }
  // Fewer than kWidth bytes remain, so the byte loop finishes from the row reached.
  return NextMarkedByte(in, from, size, query, row);
}

MarkedRun NextMarkedRunSse2(const unsigned char* in, std::size_t from, std::size_t size, const MarkQuery& query,
                            std::size_t row) {
  constexpr std::size_t kWidth = 16;
  const __m128i zero = _mm_setzero_si128();
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i foldMask = _mm_set1_epi8(static_cast<char>(query.foldMask));
  const __m128i target = _mm_set1_epi8(static_cast<char>(query.target));
  const std::size_t step = kWidth % query.keyLength;
  for (; from + kWidth <= size; from += kWidth) {
    const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + from));
    const __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(query.keyStream + row));
    const __m128i decoded = _mm_sub_epi8(stored, key);
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(stored, lineFeed), _mm_cmpeq_epi8(stored, carriageReturn));
    const __m128i zeros = _mm_or_si128(_mm_cmpeq_epi8(stored, zero), _mm_cmpeq_epi8(decoded, zero));
    const __m128i wanted = _mm_cmpeq_epi8(_mm_or_si128(decoded, foldMask), target);
    const auto marks =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(breaks, zeros), wanted)));
    const std::size_t next = query.rowWrap[row + step];
    // A run with marks covers all 16 bytes. The caller finds the marked ones through the mask
    // bits.
    if (marks != 0) return {from, from + kWidth, marks, row, next};
    row = next;
  }
  return NextMarkedByte(in, from, size, query, row);
}

#endif

}  // namespace

std::vector<MarkLoop> AvailableMarkLoops() {
  std::vector<MarkLoop> loops = {MarkLoop::Bytes};
#ifdef ZELVO_MARKS_X86
  loops.push_back(MarkLoop::Sse2);
  // __builtin_cpu_init runs before __builtin_cpu_supports. SSE2 is listed unconditionally since
  // every x86-64 processor has it.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) loops.push_back(MarkLoop::Avx2);
#endif
  return loops;
}

MarkedRun NextMarkedRunBy(MarkLoop loop, const unsigned char* stored, std::size_t from, std::size_t size,
                          const MarkQuery& query, std::size_t row) {
  switch (loop) {
#ifdef ZELVO_MARKS_X86
    case MarkLoop::Sse2: return NextMarkedRunSse2(stored, from, size, query, row);
    case MarkLoop::Avx2: return NextMarkedRunAvx2(stored, from, size, query, row);
#endif
    // MarkLoop::Bytes takes the byte loop, and so do Sse2 and Avx2 where the vector loops are not
    // compiled.
    default: return NextMarkedByte(stored, from, size, query, row);
  }
}

MarkedRun NextMarkedRun(const unsigned char* stored, std::size_t from, std::size_t size, const MarkQuery& query,
                        std::size_t row) {
  // The loop is chosen once, on the first call, and later calls reuse it.
  static const MarkLoop loop = AvailableMarkLoops().back();
  return NextMarkedRunBy(loop, stored, from, size, query, row);
}

}  // namespace zelvo::search
