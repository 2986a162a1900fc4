/*
 * Tries zero to three decimals and keeps the first that prints the sizes differently; equal sizes
 * stop at zero. Sizes still alike at three decimals are given as exact byte counts.
 */
#include "core/update/size_text.h"

#include <cstdio>

namespace zelvo::update {
namespace {

constexpr double kMegabyte = 1 << 20;
constexpr int kMostDecimals = 3;

std::string InMegabytes(std::int64_t bytes, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(bytes) / kMegabyte);
  return text;
}

}  // namespace

DistinctSizes TellApart(std::int64_t first, std::int64_t second) {
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    DistinctSizes sizes{InMegabytes(first, decimals), InMegabytes(second, decimals), DistinctSizes::Units::Megabytes};
    // 3145728 and 2097152 give "3" and "2" at zero decimals.
    if (sizes.First != sizes.Second || first == second) return sizes;
  }
  return {std::to_string(first), std::to_string(second), DistinctSizes::Units::Bytes};
}

const char* UnitName(DistinctSizes::Units unit) { return unit == DistinctSizes::Units::Megabytes ? "MB" : "bytes"; }

}  // namespace zelvo::update
