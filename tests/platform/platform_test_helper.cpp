// A helper process for the platform tests. Each mode prints one line about what it did,
// then holds on until its standard input closes, so the test decides when it ends.
//   lock <folder> <name>   takes the single-instance lock: prints "running", "started" or "refused"
//   hold-shared <file>     holds a shared flock on the file, as an open library does
//   in-use <file>          prints "in-use" or "free" for the file
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/system/folders.h"
#include "platform/system/process_locks.h"

namespace {

void WaitForInputToClose() {
  char c = 0;
  while (::read(STDIN_FILENO, &c, 1) > 0) {
  }
}

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "lock" && argc == 4) {
    try {
      Say(zelvo::IsAlreadyRunning(argv[2], argv[3]) ? "running" : "started");
    } catch (const zelvo::PlatformError&) {
      Say("refused");
    }
  } else if (mode == "hold-shared" && argc == 3) {
    const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    Say(fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? "held" : "failed");
  } else if (mode == "in-use" && argc == 3) {
    Say(zelvo::IsFileInUse(argv[2]) ? "in-use" : "free");
  } else {
    std::fprintf(stderr, "usage: %s lock <folder> <name> | hold-shared <file> | in-use <file>\n", argv[0]);
    return 2;
  }
  WaitForInputToClose();
  return 0;
}
