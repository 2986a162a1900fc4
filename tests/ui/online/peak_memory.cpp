/*
 * Measures how far the process's peak resident memory rose above a starting point by reading VmRSS
 * and VmHWM from /proc/self/status. The check is skipped when either figure cannot be read or the
 * build uses AddressSanitizer.
 */
#include "peak_memory.h"

#include <QFile>
#include <QTest>

namespace zelvo::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasurable = false;
#else
constexpr bool kMeasurable = true;
#endif
#else
constexpr bool kMeasurable = true;
#endif

// A "Name:   1234 kB" line of /proc/self/status; -1 when it cannot be read.
qint64 StatusKb(const QByteArray& name) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // The value is the first space-separated field after the colon, so "VmHWM:   2048 kB" gives
    // 2048.
    if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

}  // namespace

PeakMemory::PeakMemory() {
  QFile reset("/proc/self/clear_refs");
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");
  startKb_ = StatusKb("VmRSS");
}

void PeakMemory::VerifyGrowthBelowMegabytes(qint64 megabytes) const {
  const qint64 peakKb = StatusKb("VmHWM");
  if (!kMeasurable || startKb_ < 0 || peakKb < 0) return;
  // A start of 50000 kB and a peak of 80000 kB give 30000 kB, which passes a limit of 30 MB (30720
  // kB).
  const qint64 growthKb = peakKb - startKb_;
  QVERIFY2(growthKb < megabytes * 1024, qPrintable(QStringLiteral("the peak grew by %1 KB").arg(growthKb)));
}

}  // namespace zelvo::test
