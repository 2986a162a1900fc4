#pragma once
// Writing a whole buffer to a descriptor, with the call injectable so that tests can make
// it fail in the ways a disk or a file system does.
#include <sys/types.h>

#include <string_view>

namespace zelvo {

using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

// Writes every byte, resuming after short writes and interruptions. Returns 0, or the error
// number of the failed call; a call that writes nothing without an error is EIO, so that a
// broken file system cannot keep the writer looping.
int WriteAllBytes(int fd, std::string_view bytes, WriteCall call);

}  // namespace zelvo
