#include "platform/system/command_line.h"

namespace zelvo {

CommandLine::CommandLine(const std::vector<std::string>& argv, std::string executableFileName)
    : executableFileName_(std::move(executableFileName)) {
  for (size_t i = 1; i < argv.size(); ++i) {
    if (i > 1) tail_ += ' ';
    tail_ += argv[i];
  }
}

CommandLine::CommandLine(int argc, const char* const* argv, std::string executableFileName)
    : CommandLine(std::vector<std::string>(argv, argv + argc), std::move(executableFileName)) {}

std::string CommandLine::GetCommandTail() const {
  return tail_.empty() ? executableFileName_ : tail_;
}

bool CommandLine::HasSwitch(std::string_view name) const {
  std::string pattern = "-";
  for (const char c : name) pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return GetCommandTail().find(pattern) != std::string::npos;
}

std::string UpdateFileFromCommandLine(const CommandLine& commandLine) {
  return TextBetween(commandLine.GetCommandTail(), "[", "]");
}

}  // namespace zelvo
