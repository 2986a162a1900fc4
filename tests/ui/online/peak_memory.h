#pragma once
// How far the test process's memory grew at its peak since a starting point (Linux: the
// peak resident size is reset through /proc/self/clear_refs). Under AddressSanitizer the
// figures are the sanitizer's, not the program's, and are not checked.
#include <QtGlobal>

namespace zelvo::test {

class PeakMemory {
 public:
  PeakMemory();  // the starting point
  // Fails the running test when the peak since the start lies `megabytes` or more above it.
  void VerifyGrowthBelowMegabytes(qint64 megabytes) const;

 private:
  qint64 startKb_ = 0;
};

}  // namespace zelvo::test
