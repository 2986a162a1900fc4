#include "core/library/archive/large_array.h"

#include <new>

#include <sys/mman.h>

namespace zelvo::archive_index {

void* MapLargeBlock(std::size_t bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  // Only advice: without huge pages the block works the same.
  ::madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void UnmapLargeBlock(void* block, std::size_t bytes) { ::munmap(block, bytes); }

}  // namespace zelvo::archive_index
