/*
 * Passes each chunk qpdf writes to the block writer without checking the result; the caller learns
 * the first error from Finish.
 */
#include "ui/print/descriptor_pipeline.h"

#include <string_view>

namespace zelvo::print {

DescriptorPipeline::DescriptorPipeline(int descriptor) : Pipeline("descriptor", nullptr), writer_(descriptor) {}

void DescriptorPipeline::write(unsigned char const* data, size_t length) {
  writer_.Append(std::string_view(reinterpret_cast<const char*>(data), length));
}

}  // namespace zelvo::print
