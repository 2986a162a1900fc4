#include "platform/system/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "core/text/case_fold.h"

extern char** environ;

namespace zelvo {

bool IsShellOpenTarget(std::string_view target) {
  const std::string upper = UpperAscii(target);
  bool schemeAccepted = false;
  for (const std::string_view scheme : {"HTTP://", "HTTPS://", "MAILTO:"}) {
    if (upper.size() > scheme.size() && upper.compare(0, scheme.size(), scheme) == 0) schemeAccepted = true;
  }
  if (!schemeAccepted) return false;
  for (const unsigned char c : target) {
    if (c < ' ' || c == 0x7F) return false;
  }
  return true;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return false;
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool ShellOpen(std::string_view target) {
  if (!IsShellOpenTarget(target)) return false;
  return SpawnDetached({"xdg-open", std::string(target)});
}

}  // namespace zelvo
