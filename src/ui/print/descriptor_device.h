#pragma once
// A write-only Qt device over a file descriptor that keeps the first failed write: Qt's PDF
// writer never looks at what its device's writes return, so a full disk would go unnoticed
// unless its caller asks the device afterwards.
#include <QIODevice>

#include "core/io/block_writer.h"

namespace zelvo::print {

class DescriptorDevice final : public QIODevice {
 public:
  explicit DescriptorDevice(int descriptor);

  // Writes what is gathered; 0, or the error number of the first write that failed.
  int Finish() { return writer_.Flush(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override;

 private:
  BlockWriter writer_;
};

}  // namespace zelvo::print
