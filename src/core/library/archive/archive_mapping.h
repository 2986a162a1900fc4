#pragma once
// A read-only memory map of an archive file, for readers that go over many entries at once
// (the phrase search reads every text of the library). The archive object that made the map
// revokes it before it moves entry data (removing an entry compacts the file): it sets the
// revoked flag and waits until every reader that holds a lease has let go. A reader takes a
// lease around its reads and stops when it cannot get one, so it never reads data that has
// been moved or cut off. Reads take microseconds between leases, so the wait is short.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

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
    explicit Lease(const ArchiveMapping& mapping);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    explicit operator bool() const { return held_; }

   private:
    const ArchiveMapping& mapping_;
    bool held_ = false;
  };

  bool Revoked() const { return revoked_.load(std::memory_order_acquire); }
  // Refuses new leases and waits until the held ones are released.
  void Revoke();

 private:
  void* base_ = nullptr;
  std::int64_t size_ = 0;
  std::atomic<bool> revoked_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable released_;
  mutable int leases_ = 0;
};

}  // namespace zelvo
