#pragma once
// qpdf's output into a file descriptor the caller owns, keeping the first failed write: qpdf's
// own file output does not report a failed flush, so a full disk would leave a cut file that
// looks written. qpdf finishes its pipelines where an exception would end the program, so
// the caller asks Finish afterwards instead.
#include <qpdf/Pipeline.hh>

#include "core/io/block_writer.h"

namespace zelvo::print {

class DescriptorPipeline final : public Pipeline {
 public:
  explicit DescriptorPipeline(int descriptor);

  void write(unsigned char const* data, size_t length) override;
  void finish() override { writer_.Flush(); }

  // Writes what is gathered; 0, or the error number of the first write that failed.
  int Finish() { return writer_.Flush(); }

 private:
  BlockWriter writer_;
};

}  // namespace zelvo::print
