/*
 * Runs a test body directly when the process is not root. As root it forks a child that drops to
 * group and then user nobody, runs the body there, and hands back the child's exit status.
 */
#include "support/ordinary_user.h"

#include <sys/wait.h>
#include <unistd.h>

namespace zelvo::test {
namespace {

constexpr unsigned kNobody = 65534;

}  // namespace

int AsOrdinaryUser(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first because after setuid to nobody the process no longer has the right to
    // change its group.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(255);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

}  // namespace zelvo::test
