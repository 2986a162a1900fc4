#pragma once
// A file that must not outlive an interruption of the process: while it is being written
// (the new library of an update, which may be as large as the library), Ctrl+C, SIGTERM or
// a closed terminal (SIGHUP) remove it before the process ends as the signal says.
#include <string>

namespace zelvo {

// Registers `name` in the folder open as `folderFd` (both must outlive the guard) for
// removal by a handler of SIGINT, SIGTERM and SIGHUP, installed while any guard lives. The
// handler then passes the signal on: to the handler that was there before, or, by default,
// it ends the process. A signal that was ignored stays ignored. Up to a few files at once
// are guarded; the ones beyond are removed only by their owners.
class RemovedOnInterrupt {
 public:
  RemovedOnInterrupt(int folderFd, const std::string& name);
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

 private:
  int slot_ = -1;
};

}  // namespace zelvo
