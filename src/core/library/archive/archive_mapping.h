#pragma once
// A read-only memory map of an archive file, for readers that go over many entries at once
// (the phrase search reads every text of the library). The archive object that made the map
// revokes it before it moves entry data (removing an entry compacts the file): it sets the
// revoked flag and waits until every reader that holds a lease has let go. A reader takes a
// lease around its reads and stops when it cannot get one, so it never reads data that has
// been moved or cut off. Reads take microseconds between leases, so the wait is short.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "core/library/archive/read_leases.h"

namespace zelvo {

class ArchiveMapping {
 public:
  // Maps `size` bytes of the open file descriptor; throws ArchiveError on failure.
  ArchiveMapping(int fd, std::int64_t size, const std::filesystem::path& file);
  ~ArchiveMapping();
  ArchiveMapping(const ArchiveMapping&) = delete;
  ArchiveMapping& operator=(const ArchiveMapping&) = delete;

  // The bytes [offset, offset + length) of the file as mapped; empty when outside the map.
  std::string_view Bytes(std::int64_t offset, std::int64_t length) const;
  std::int64_t Size() const { return size_; }

  // While a lease is held the mapped data stays where it is. No lease after Revoke.
  class Lease {
   public:
    explicit Lease(const ArchiveMapping& mapping) : lease_(mapping.leases_) {}
    explicit operator bool() const { return static_cast<bool>(lease_); }

   private:
    ReadLeases::Lease lease_;
  };

  bool Revoked() const { return leases_.Revoked(); }
  // Refuses new leases and waits until the held ones are released.
  void Revoke() { leases_.Revoke(); }

 private:
  void* base_ = nullptr;
  std::int64_t size_ = 0;
  ReadLeases leases_;
};

}  // namespace zelvo
