#pragma once
// Two sizes in a message that says they differ ("21.453 MB needed, 21.450 MB free"): in
// megabytes with as few decimals as tell them apart (up to three), else in bytes.
#include <cstdint>
#include <string>

namespace zelvo::update {

struct DistinctSizes {
  enum class Units { Megabytes, Bytes };
  std::string First;   // digits, "." before the decimals
  std::string Second;
  Units Unit = Units::Megabytes;
};

DistinctSizes TellApart(std::int64_t first, std::int64_t second);

// "MB" or "bytes".
const char* UnitName(DistinctSizes::Units unit);

}  // namespace zelvo::update
