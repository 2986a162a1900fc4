#pragma once
// One line of an update's "copy" or "move" entry: source + "->" + target folder + "=>" +
// target name, for example Text/A/B/x.zelvo->Text/A/C=>x.zelvo.
#include <string>
#include <string_view>

namespace zelvo::update {

struct OperationLine {
  std::string Source;        // before the first "->"; empty when the line has none
  std::string TargetFolder;  // after that "->", before the first "=>" that follows it
  std::string TargetName;    // after the first "=>" of the line
  // The entry the target is looked up by: target folder + "/" + target name.
  std::string TargetEntry() const { return TargetFolder + "/" + TargetName; }
};

OperationLine ParseOperationLine(std::string_view line);

}  // namespace zelvo::update
