/*
 * Opens the device write-only on construction and passes every write to the block writer,
 * reporting a failed append to Qt as -1.
 */
#include "ui/print/descriptor_device.h"

namespace zelvo::print {

DescriptorDevice::DescriptorDevice(int descriptor) : writer_(descriptor) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 DescriptorDevice::writeData(const char* data, qint64 length) {
  return writer_.Append(std::string_view(data, static_cast<std::size_t>(length))) == 0 ? length : -1;
}

}  // namespace zelvo::print
