/*
 * Splits a page at each CR LF. Text left after the last CR LF is reported and dropped, and a lone
 * CR or LF inside a line is a non-fatal failure, so every page test also checks line endings.
 */
#include "page_test_support.h"

#include <gtest/gtest.h>

namespace zelvo::testing_support {

Lines PageLines(const std::string& page) {
  Lines lines;
  std::string_view rest = page;
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "the page does not end with CR LF: " << rest;
      break;
    }
    const std::string line(rest.substr(0, end));
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone line break in " << line;
    lines.push_back(line);
    rest.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace zelvo::testing_support
