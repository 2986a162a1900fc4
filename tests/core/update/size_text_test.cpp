// Sizes in a message about too little space: never the same figure for two sizes that differ.
#include <gtest/gtest.h>

#include "core/update/size_text.h"

namespace zelvo::update {
namespace {

// A binary megabyte, 1,048,576 bytes.
constexpr std::int64_t kMB = 1 << 20;

TEST(TellApart, ShowsAsFewDecimalsAsTellTheSizesApart) {
  struct Case {
    std::int64_t first;
    std::int64_t second;
    const char* shownFirst;
    const char* shownSecond;
    DistinctSizes::Units unit;
  };
  // In the last case that differs, 21 MB + 100 bytes is only about 0.0000954 MB more, so even
  // three decimals give 21.000 for both and the sizes fall back to bytes: 21 × 1,048,576 =
  // 22020096. Equal sizes keep whole megabytes.
  const Case cases[] = {
      {30 * kMB, 21 * kMB, "30", "21", DistinctSizes::Units::Megabytes},
      {21 * kMB + kMB * 3 / 10, 21 * kMB, "21.3", "21.0", DistinctSizes::Units::Megabytes},
      {21 * kMB + 3 * 1024, 21 * kMB, "21.003", "21.000", DistinctSizes::Units::Megabytes},
      {21 * kMB + 100, 21 * kMB, "22020196", "22020096", DistinctSizes::Units::Bytes},
      {5 * kMB, 5 * kMB, "5", "5", DistinctSizes::Units::Megabytes},
  };
  for (const Case& c : cases) {
    const DistinctSizes sizes = TellApart(c.first, c.second);
    EXPECT_EQ(sizes.First, c.shownFirst);
    EXPECT_EQ(sizes.Second, c.shownSecond);
    EXPECT_EQ(sizes.Unit, c.unit) << c.shownFirst;
  }
}

}  // namespace
}  // namespace zelvo::update
