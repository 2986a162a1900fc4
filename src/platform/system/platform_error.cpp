/*
 * Builds the messages the user is shown from UserFailure records. The system's reason text comes
 * from a callback.
 */
#include "platform/system/platform_error.h"

namespace zelvo {

std::string UserFailure::Message(const std::function<std::string(int)>& reasonText) const {
  std::string message = Text;
  // With Text "X" and SystemError 13 the result is "X: " + reasonText(13) + ".". With SystemError
  // 0 it is "X.".
  if (SystemError != 0) message += ": " + reasonText(SystemError);
  return message + ".";
}

std::string QuotedForUser(const std::filesystem::path& path) { return "«" + path.string() + "»"; }

std::string JoinMessages(const std::vector<UserFailure>& failures,
                         const std::function<std::string(int)>& reasonText) {
  std::string joined;
  for (const UserFailure& failure : failures) {
    // "\r\n" goes only between messages: none before the first or after the last. An empty list
    // gives "".
    if (!joined.empty()) joined += "\r\n";
    joined += failure.Message(reasonText);
  }
  return joined;
}

}  // namespace zelvo
