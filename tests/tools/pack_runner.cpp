/*
 * Runs the zelvo-pack executable named by ZELVO_PACK_EXE in one of two ways: RunPack goes through
 * the shell and returns after the process ends, while StartedPack forks and execs it and lets the
 * caller collect it later with Wait. Both send the process's stdout and stderr to files "out" and
 * "err" in a temporary folder and read them back after it exits. Code is the exit status, or -1
 * when the process did not exit normally.
 */
#include "pack_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace zelvo::testing {
namespace {

std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  // Each single quote becomes '\'' (close, escaped quote, reopen), so the word stays one shell
  // argument; for example, it's becomes 'it'\''s'.
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

PackRun RunPack(const std::vector<std::string>& args, const std::vector<std::string>& prefix) {
  const TempFolder captured;
  const auto out = captured.Path() / "out";
  const auto err = captured.Path() / "err";
  std::string command;
  // Prefix words such as env or setpriv come before the executable, each quoted.
  for (const std::string& word : prefix) command += ShellQuote(word) + " ";
  command += ShellQuote(ZELVO_PACK_EXE);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

StartedPack::StartedPack(const std::vector<std::string>& args) {
  const std::string out = (captured_.Path() / "out").string();
  const std::string err = (captured_.Path() / "err").string();
  std::vector<std::string> argv = {ZELVO_PACK_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  // The argument pointers are built before the fork, so the child only opens, redirects and execs.
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot start zelvo-pack");
  if (pid_ == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child ends with _exit, so it runs no exit handlers of the copied parent: 126 means the
    // output files could not be set up, 127 means exec failed.
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(126);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
}

StartedPack::~StartedPack() {
  // Wait sets pid_ to -1, so a process that was already waited for is not waited for twice.
  if (pid_ > 0) Wait();
}

PackRun StartedPack::Wait() {
  int status = 0;
  // A wait interrupted by a signal (EINTR) is retried; any other error throws.
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for zelvo-pack");
  }
  pid_ = -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(captured_.Path() / "out"),
          ReadFile(captured_.Path() / "err")};
}

}  // namespace zelvo::testing
