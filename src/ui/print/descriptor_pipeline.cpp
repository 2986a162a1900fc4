#include "ui/print/descriptor_pipeline.h"

#include <cstring>

#include "core/io/atomic_file.h"

namespace zelvo::print {

DescriptorPipeline::DescriptorPipeline(int descriptor, std::filesystem::path name)
    : Pipeline("descriptor", nullptr), writer_(descriptor), name_(std::move(name)) {}

void DescriptorPipeline::write(unsigned char const* data, size_t length) {
  ThrowOnError(writer_.Append(std::string_view(reinterpret_cast<const char*>(data), length)));
}

void DescriptorPipeline::finish() { ThrowOnError(writer_.Flush()); }

void DescriptorPipeline::ThrowOnError(int error) const {
  if (error != 0) throw FileWriteError("Cannot write \"" + name_.string() + "\": " + std::strerror(error), error);
}

}  // namespace zelvo::print
