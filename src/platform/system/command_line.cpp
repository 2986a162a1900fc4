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

std::string TextBetween(std::string_view text, std::string_view open, std::string_view close) {
  // 1-based positions, 0 when absent, as the switch syntax was defined with.
  const size_t openAt = text.find(open);
  const size_t closeAt = text.find(close);
  const long a = openAt == std::string_view::npos ? 0 : static_cast<long>(openAt) + 1;
  const long b = closeAt == std::string_view::npos ? 0 : static_cast<long>(closeAt) + 1;
  const long start = a + static_cast<long>(open.size());
  const long count = b - start;
  if (count <= 0 || start < 1 || start > static_cast<long>(text.size())) return {};
  return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

std::string UpdateFileFromCommandLine(const CommandLine& commandLine) {
  return TextBetween(commandLine.GetCommandTail(), "[", "]");
}

}  // namespace zelvo
