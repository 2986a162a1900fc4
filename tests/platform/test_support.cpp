/*
 * Runs the test helper as a child process whose standard input and output are pipes. The test
 * reads its reports line by line, and closing its input lets it end. Finish or Kill close the
 * input and reap the child, and the destructor reaps it if neither ran. MakeFifo is a bare mkfifo
 * wrapper.
 */
#include "test_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace zelvo::test {

HelperProcess::HelperProcess(const std::vector<std::string>& arguments) {
  int input[2];
  int output[2];
  // With close-on-exec set, the child keeps no pipe end except the two duplicated onto its
  // standard input and output, which lose the flag.
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<std::string> argv{ZELVO_TEST_HELPER};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  // The pointers refer into argv, which outlives the spawn call.
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const int spawned = ::posix_spawn(&pid_, ZELVO_TEST_HELPER, &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  // The child ends are closed above so that end-of-file can happen: the helper sees it when
  // toChild_ closes, and ReadLine sees it when the helper exits.
  toChild_ = input[1];
  fromChild_ = output[0];
  if (spawned != 0) throw std::runtime_error("cannot start the test helper");
}

HelperProcess::~HelperProcess() {
  if (pid_ > 0) Finish();
  if (fromChild_ >= 0) ::close(fromChild_);
}

std::string HelperProcess::ReadLine() {
  std::string line;
  char c = 0;
  while (::read(fromChild_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

void HelperProcess::Finish() {
  if (toChild_ >= 0) ::close(toChild_);
  toChild_ = -1;
  Wait();
}

void HelperProcess::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
  Finish();
}

void HelperProcess::Wait() {
  if (pid_ <= 0) return;
  int status = 0;
  // The wait is retried when a signal interrupts it.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

bool MakeFifo(const std::filesystem::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; }

}  // namespace zelvo::test
