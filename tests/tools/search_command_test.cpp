// zelvo-pack search runs the program's search from the shell: the searches' edge cases and
// its own usage errors.
#include <gtest/gtest.h>

#include "core/app/constants.h"
#include "core/search/search_cases.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {

// For each shared search case, a fresh archive is written with the key "gadfly". The mode picks
// --title or --phrase, and --case is added for case-sensitive cases. The expected output is one
// line per hit index, in order: artist, album and track name, separated by tabs.
TEST(SearchCommand, FindsWhatTheSearchFindsForEveryEdgeCase) {
  const TempFolder dir;
  const std::string archive = (dir.Path() / "lib.dat").string();
  for (const test::SearchCase& c : test::SearchCases()) {
    SCOPED_TRACE(c.name);
    test::WriteArchive(archive, test::CaseLibrary(c, "gadfly"));
    std::vector<std::string> args = {"search", archive, c.mode == search::SearchMode::Title ? "--title" : "--phrase",
                                     c.query, "--key", "gadfly"};
    if (c.caseSensitive) args.push_back("--case");
    std::string expected;
    for (const int i : c.hits) {
      expected += std::string(test::kCaseArtist) + "\t" + test::kCaseAlbum + "\t" + test::CaseTrackName(c, i) + "\n";
    }
    const PackRun run = RunPack(args);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, expected);
  }
}

TEST(SearchCommand, RefusesWrongUse) {
  const TempFolder dir;
  const std::string archive = (dir.Path() / "lib.dat").string();
  test::WriteArchive(archive, {{"version", "2.1"}});
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Code 2 is expected for a missing query and for both --title and --phrase together; code 1 for
  // a missing archive and for the query 漢.
  for (const Case& c : std::vector<Case>{{{"search", archive}, 2},
                                         {{"search", archive, "--title", "a", "--phrase", "b"}, 2},
                                         {{"search", (dir.Path() / "missing.dat").string(), "--title", "a"}, 1},
                                         {{"search", archive, "--title", "漢"}, 1}}) {
    const PackRun run = RunPack(c.args);
    // The last argument tells which case failed.
    EXPECT_EQ(run.Code, c.code) << c.args.back();
    // Every refused run must print nothing on stdout and a message on stderr.
    EXPECT_TRUE(run.Out.empty());
    EXPECT_FALSE(run.Err.empty());
  }
}

}  // namespace
}  // namespace zelvo::testing
