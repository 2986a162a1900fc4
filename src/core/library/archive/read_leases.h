#pragma once
// Readers on other threads of something that its owner changes now and then (the mapped
// bytes of an archive, its names): each reader holds a lease around its reads, and the
// owner revokes the leases before the change. Revoking refuses new leases and waits until
// the held ones are let go, so no reader ever sees a change half made. Readers take short
// leases (a few milliseconds of reading at most), so the owner's wait is short.
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zelvo {

class ReadLeases {
 public:
  ReadLeases() = default;
  ReadLeases(const ReadLeases&) = delete;
  ReadLeases& operator=(const ReadLeases&) = delete;

  class Lease {
   public:
    explicit Lease(const ReadLeases& leases);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    explicit operator bool() const { return held_; }

   private:
    const ReadLeases& leases_;
    bool held_ = false;
  };

  bool Revoked() const { return revoked_.load(std::memory_order_acquire); }
  // Refuses new leases and waits until the held ones are released.
  void Revoke();

 private:
  std::atomic<bool> revoked_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable released_;
  mutable int held_ = 0;
};

}  // namespace zelvo
