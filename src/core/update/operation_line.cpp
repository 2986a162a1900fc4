/*
 * Splits an operation line at its first "->" and at the "=>" markers into a source, a target
 * folder and a target name.
 */
#include "core/update/operation_line.h"

namespace zelvo::update {

OperationLine ParseOperationLine(std::string_view line) {
  constexpr std::string_view kArrow = "->";
  constexpr std::string_view kNameArrow = "=>";
  OperationLine parsed;
  const std::size_t arrow = line.find(kArrow);
  const std::size_t folderStart = arrow == std::string_view::npos ? 0 : arrow + kArrow.size();
  if (arrow != std::string_view::npos) parsed.Source = line.substr(0, arrow);
  const std::size_t folderEnd = line.find(kNameArrow, folderStart);
  // For "A/x->B/C=>y", the folder runs from after "->" to the "=>" that follows it, giving "B/C".
  // With no "=>" after it, the folder runs to the end of the line.
  parsed.TargetFolder = line.substr(folderStart, folderEnd == std::string_view::npos ? line.npos : folderEnd - folderStart);
  const std::size_t nameArrow = line.find(kNameArrow);
  if (nameArrow != std::string_view::npos) parsed.TargetName = line.substr(nameArrow + kNameArrow.size());
  return parsed;
}

}  // namespace zelvo::update
