#pragma once
// qpdf's output into a file descriptor the caller owns, every write checked: qpdf's own file
// output does not report a failed flush, so a full disk would leave a cut file that looks
// written.
#include <qpdf/Pipeline.hh>

#include <filesystem>

#include "core/io/block_writer.h"

namespace zelvo::print {

class DescriptorPipeline final : public Pipeline {
 public:
  // `name` names the file in the error of a failed write.
  DescriptorPipeline(int descriptor, std::filesystem::path name);

  // Throw FileWriteError with the error number of the failed write.
  void write(unsigned char const* data, size_t length) override;
  void finish() override;

 private:
  void ThrowOnError(int error) const;

  BlockWriter writer_;
  std::filesystem::path name_;
};

}  // namespace zelvo::print
