#pragma once
// Storage for the few arrays that grow with the whole directory (names, folders, entry
// places): a block of 4 MB or more is mapped on its own and offered to the kernel for huge
// pages, so that filling it takes a page fault per 2 MB instead of one per 4 KB. On a
// million names that is a third of the time of reading the directory. Smaller blocks come
// from the usual allocator.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zelvo::archive_index {

// Throws std::bad_alloc when the system has no memory to map.
void* MapLargeBlock(std::size_t bytes);
void UnmapLargeBlock(void* block, std::size_t bytes);
inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

template <typename T>
struct LargeArrayAllocator {
  using value_type = T;

  LargeArrayAllocator() = default;
  template <typename U>
  explicit LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count * sizeof(T) < kLargeBlockBytes) return std::allocator<T>().allocate(count);
    return static_cast<T*>(MapLargeBlock(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    if (count * sizeof(T) < kLargeBlockBytes) {
      std::allocator<T>().deallocate(block, count);
    } else {
      UnmapLargeBlock(block, count * sizeof(T));
    }
  }
  template <typename U>
  bool operator==(const LargeArrayAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using LargeVector = std::vector<T, LargeArrayAllocator<T>>;
using LargeString = std::basic_string<char, std::char_traits<char>, LargeArrayAllocator<char>>;

}  // namespace zelvo::archive_index
