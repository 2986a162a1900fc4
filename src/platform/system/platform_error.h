#pragma once
// Failures of the system's services, as the user is told of them. The texts for the user are
// Russian, in the program's voice; the system's reason for an error number is added by the
// user interface, which has the words for it (English stays in what(), for logs).
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvo {

struct UserFailure {
  std::string Text;     // UTF-8: what failed, without the system's reason and the final stop
  int SystemError = 0;  // the errno of the call that failed; 0 when Text says all

  // Text, then ": " and `reasonText(SystemError)` when there is an error number, then a stop.
  std::string Message(const std::function<std::string(int)>& reasonText) const;
};

// A file or folder name as the messages show it: «/home/user/.config/zelvo/settings.reg».
std::string QuotedForUser(const std::filesystem::path& path);

// The messages of several failures, one line each.
std::string JoinMessages(const std::vector<UserFailure>& failures,
                         const std::function<std::string(int)>& reasonText);

// The errno that an error of a lower layer carries, when its type carries one; 0 otherwise.
template <typename Error>
int SystemErrorOf(const Error& error) {
  if constexpr (requires { error.SystemError(); }) {
    return error.SystemError();
  } else {
    return 0;
  }
}

class PlatformError : public std::runtime_error {
 public:
  PlatformError(const std::string& logText, UserFailure failure)
      : std::runtime_error(logText), failure_(std::move(failure)) {}
  const UserFailure& Failure() const { return failure_; }

 private:
  UserFailure failure_;
};

}  // namespace zelvo
