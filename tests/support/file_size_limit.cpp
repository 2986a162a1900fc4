#include "support/file_size_limit.h"

#include <signal.h>
#include <sys/resource.h>

#include <stdexcept>

namespace zelvo::test {

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // Past the limit the kernel sends SIGXFSZ, which would end the test; ignored, the write
  // fails with EFBIG instead.
  previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, previousHandler_);
}

}  // namespace zelvo::test
