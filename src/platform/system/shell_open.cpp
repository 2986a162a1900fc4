/*
 * Opens addresses and local paths through xdg-open. IsShellOpenTarget filters addresses by scheme
 * and control characters. SafeMailLink strips risky mailto fields. SpawnDetached starts the
 * program without a shell and reaps the child on a detached thread.
 */
#include "platform/system/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "core/text/case_fold.h"

// The child inherits this process's environment through environ.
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
    // The control-character check runs on the original text, not on the uppercased copy.
    if (c < ' ' || c == 0x7F) return false;
  }
  return true;
}

std::string SafeMailLink(std::string_view target) {
  constexpr std::string_view kScheme = "MAILTO:";
  if (UpperAscii(target.substr(0, kScheme.size())) != kScheme) return std::string(target);
  const std::size_t question = target.find('?');
  // The link keeps everything before the first '?'. If there is no '?', it is returned as is.
  std::string link(target.substr(0, question));
  if (question == std::string_view::npos) return link;
  std::string_view fields = target.substr(question + 1);
  char separator = '?';
  while (!fields.empty()) {
    const std::size_t amp = fields.find('&');
    const std::string_view field = fields.substr(0, amp);
    fields = amp == std::string_view::npos ? std::string_view() : fields.substr(amp + 1);
    const std::string name = UpperAscii(field.substr(0, field.find('=')));
    // Names are matched in any case. A field without '=' uses the whole field as its name. For
    // example, "mailto:a@b?cc=x&Subject=Hi&body=y" becomes "mailto:a@b?Subject=Hi&body=y".
    if (name != "SUBJECT" && name != "BODY") continue;
    link += separator;
    link += field;
    separator = '&';
  }
  return link;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> arguments;
  // posix_spawnp wants char* pointers. The strings in argv outlive the call.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return false;
  // Waiting for the child keeps it from staying a zombie. The caller does not wait.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool ShellOpen(std::string_view target) {
  if (!IsShellOpenTarget(target)) return false;
  return SpawnDetached({"xdg-open", SafeMailLink(target)});
}

bool OpenLocalPath(const std::filesystem::path& path) {
  if (!path.is_absolute()) return false;
  return SpawnDetached({"xdg-open", path.string()});
}

}  // namespace zelvo
