/*
 * Maps an archive file read-only into memory with mmap, hands out bounds-checked views of its
 * bytes, and unmaps it on destruction. A size of zero or less maps nothing, so every view is then
 * empty.
 */
#include "core/library/archive/archive_mapping.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#include "core/library/archive/pak_file.h"

namespace zelvo {

ArchiveMapping::ArchiveMapping(int fd, std::int64_t size, const std::filesystem::path& file) : size_(size) {
  if (size <= 0) return;
  void* base = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) {
    const int error = errno;
    throw ArchiveError(ArchiveError::Kind::SystemCall,
                       "Cannot map the archive \"" + file.string() + "\" into memory: " + std::strerror(error), error);
  }
  base_ = base;
  // The readers go through the texts mostly in file order.
  madvise(base_, static_cast<std::size_t>(size), MADV_SEQUENTIAL);
}

ArchiveMapping::~ArchiveMapping() {
  if (base_ != nullptr) munmap(base_, static_cast<std::size_t>(size_));
}

std::string_view ArchiveMapping::Bytes(std::int64_t offset, std::int64_t length) const {
  // Comparing length with size_ - offset rather than offset + length with size_ keeps the sum from
  // overflowing. For example, with size 100, offset 90 and length 20, the view is refused because
  // 20 > 10.
  if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset || base_ == nullptr) return {};
  return {static_cast<const char*>(base_) + offset, static_cast<std::size_t>(length)};
}

}  // namespace zelvo
