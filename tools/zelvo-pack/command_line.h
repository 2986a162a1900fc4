#pragma once
// Splitting a sub-command's arguments into positional values and "--name [value]" options.
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvo::pack {

// Wrong use of the command line; reported with the usage text and exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure of the operation itself; reported on stderr with exit code 1.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KnownOptions {
  std::set<std::string> ValueOptions;  // take the next argument as value
  std::set<std::string> FlagOptions;   // stand alone
};

class ParsedArgs {
 public:
  // Throws UsageError for an unknown option, a missing option value, or a count of
  // positional arguments outside [minPositional, maxPositional].
  ParsedArgs(const std::vector<std::string>& args, const KnownOptions& known, std::size_t minPositional,
             std::size_t maxPositional);

  const std::string& Positional(std::size_t index) const { return positional_.at(index); }
  std::size_t PositionalCount() const { return positional_.size(); }
  std::optional<std::string> Value(const std::string& option) const;
  bool Flag(const std::string& option) const { return flags_.count(option) > 0; }

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

}  // namespace zelvo::pack
