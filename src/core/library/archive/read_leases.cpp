/*
 * Counts read leases under one mutex: a lease taken after Revoke holds nothing, and Revoke blocks
 * until every lease counted before it has been destroyed.
 */
#include "core/library/archive/read_leases.h"

namespace zelvo {

ReadLeases::Lease::Lease(const ReadLeases& leases) : leases_(leases) {
  const std::lock_guard lock(leases_.mutex_);
  if (leases_.Revoked()) return;
  ++leases_.held_;
  held_ = true;
}

ReadLeases::Lease::~Lease() {
  if (!held_) return;
  const std::lock_guard lock(leases_.mutex_);
  if (--leases_.held_ == 0) leases_.released_.notify_all();
}

void ReadLeases::Revoke() {
  std::unique_lock lock(mutex_);
  // Set under the same mutex the Lease constructor takes, so no lease can be counted after this
  // and lengthen the wait.
  revoked_.store(true, std::memory_order_release);
  released_.wait(lock, [this] { return held_ == 0; });
}

}  // namespace zelvo
