#pragma once
// Writing many small pieces to a file descriptor in blocks, so that each piece is not a
// system call of its own, and keeping the first failed write: once a write has failed,
// nothing more is written and every later call reports the same error.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo {

class BlockWriter {
 public:
  explicit BlockWriter(int descriptor);

  // 0, or the error number of the first write that failed.
  int Append(std::string_view bytes);
  // Writes what is gathered; 0, or the error number of the first write that failed.
  int Flush();

 private:
  int descriptor_;
  std::string block_;
  int error_ = 0;
};

}  // namespace zelvo
