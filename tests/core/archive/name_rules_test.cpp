// The entry-name rules that the library builder, the update check and extraction share: a
// name that keeps them reads back as itself and stays inside any folder it is extracted to.
#include <gtest/gtest.h>

#include "core/library/archive/name_rules.h"

namespace zelvo {
namespace {

TEST(EntryNameRules, NamesThatKeepTheRules) {
  for (const std::string name : {"version", "Text/info", "Text/Abba/Gold/SOS.zelvo", "Images/Big/a.b.jpg",
                                 "Text/\xC1\xEB\xEE\xEA/\xCD\xEE\xF7\xFC/01. \xC7\xE8\xEC\xED\xE8\xE9.zelvo",
                                 "Text/.hidden/...", "a b/ c ", "update/2024-05-01"}) {
    EXPECT_EQ(EntryNameProblem(name), std::nullopt) << name;
  }
}

TEST(EntryNameRules, NamesThatBreakThem) {
  const struct {
    std::string name;
    const char* reason;
  } cases[] = {
      {"", "empty"},
      {"/Text/info", "empty part"},
      {"Text//B/x.zelvo", "empty part"},
      {"Text/A/B/", "empty part"},
      {"Text/../x.zelvo", "\"..\" part"},
      {"..", "\"..\" part"},
      {"Text/./x", "\".\" part"},
      {"Text/A/B/x\\01. Track.zelvo", "backslash"},
      {"Text/A/B/c:x.zelvo", "colon"},
      {"Text/A/B/x\r\n.zelvo", "control character"},
      {"Text/A/B/x\n", "control character"},
      {std::string("Text/A\0B", 8), "control character"},
      {"Text/A/\x01", "control character"},
      {"Text/A/\x7F", "control character"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> problem = EntryNameProblem(c.name);
    ASSERT_TRUE(problem.has_value()) << c.name;
    EXPECT_NE(problem->find(c.reason), std::string::npos) << c.name << ": " << *problem;
  }
}

}  // namespace
}  // namespace zelvo
