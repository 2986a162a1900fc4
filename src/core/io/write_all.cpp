/*
 * Calls the injected write function until the view is empty, dropping from its front what each
 * call wrote.
 */
#include "core/io/write_all.h"

#include <cerrno>

namespace zelvo {

int WriteAllBytes(int fd, std::string_view bytes, WriteCall call) {
  while (!bytes.empty()) {
    const ssize_t written = call(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace zelvo
