/*
 * Gathers appended pieces in one 64 KiB block and writes it whole once full or flushed; the first
 * error sticks in error_, so every later call only returns it.
 */
#include "core/io/block_writer.h"

#include <unistd.h>

#include "core/io/write_all.h"

namespace zelvo {
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

BlockWriter::BlockWriter(int descriptor) : descriptor_(descriptor) { block_.reserve(kBlockBytes); }

int BlockWriter::Append(std::string_view bytes) {
  if (error_ != 0) return error_;
  block_.append(bytes);
  return block_.size() >= kBlockBytes ? Flush() : 0;
}

int BlockWriter::Flush() {
  if (error_ == 0 && !block_.empty()) error_ = WriteAllBytes(descriptor_, block_, ::write);
  // Cleared even after a failed write, so bytes appended after an error are dropped.
  block_.clear();
  return error_;
}

}  // namespace zelvo
