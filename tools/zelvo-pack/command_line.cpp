/*
 * Sorts each argument into a positional value, a flag or a value option, then checks the count of
 * positional values.
 */
#include "command_line.h"

namespace zelvo::pack {

ParsedArgs::ParsedArgs(const std::vector<std::string>& args, const KnownOptions& known, std::size_t minPositional,
                       std::size_t maxPositional) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" or "--" counts as positional.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      positional_.push_back(arg);
    } else if (known.FlagOptions.count(arg)) {
      flags_.insert(arg);
    } else if (known.ValueOptions.count(arg)) {
      if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
      // The next argument is taken as the value even when it starts with "--"; given twice, the
      // later value wins.
      values_[arg] = args[++i];
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  // The counts are checked only after every argument has been read.
  if (positional_.size() < minPositional) throw UsageError("too few arguments");
  if (positional_.size() > maxPositional) throw UsageError("too many arguments");
}

std::optional<std::string> ParsedArgs::Value(const std::string& option) const {
  auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zelvo::pack
