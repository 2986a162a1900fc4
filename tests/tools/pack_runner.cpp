#include "pack_runner.h"

#include <sys/wait.h>

#include <cstdlib>

namespace zelvo::testing {
namespace {

std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

PackRun RunPack(const std::vector<std::string>& args) {
  const TempFolder captured;
  const auto out = captured.Path() / "out";
  const auto err = captured.Path() / "err";
  std::string command = ShellQuote(ZELVO_PACK_EXE);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

}  // namespace zelvo::testing
