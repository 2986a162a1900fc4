// zelvo-pack index builds the phrase index in the user's cache folder, and zelvo-pack search
// answers from it exactly what the scan (--no-index) answers; without a usable cache folder
// there is no index, and the search scans.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/search/search_cases.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {

class IndexCommand : public ::testing::Test {
 protected:
  // Every run goes through env with XDG_CACHE_HOME set to a folder inside this test's temporary
  // folder, so the index is written there and not into the real cache.
  PackRun Pack(const std::vector<std::string>& args) { return RunPack(args, {"env", "XDG_CACHE_HOME=" + cache_.string()}); }

  const TempFolder dir_;
  const std::filesystem::path cache_ = dir_.Path() / "cache";
  const std::string archive_ = (dir_.Path() / "lib.dat").string();
};

TEST_F(IndexCommand, PrintsTheFileItWroteAndTheSearchAnswersAsTheScan) {
  for (const test::SearchCase& c : test::SearchCases()) {
    // Only phrase cases are run, since only the phrase search is compared with and without the
    // index.
    if (c.mode != search::SearchMode::Phrase) continue;
    SCOPED_TRACE(c.name);
    test::WriteArchive(archive_, test::CaseLibrary(c, "gadfly"));
    const PackRun index = Pack({"index", archive_, "--key", "gadfly"});
    ASSERT_EQ(index.Code, 0) << index.Err;
    // The index command prints the path it wrote, a tab, the file's size in bytes and a newline.
    // The path is cut at the first tab and must lie in cache/zelvo.
    const std::string path = index.Out.substr(0, index.Out.find('\t'));
    EXPECT_EQ(std::filesystem::path(path).parent_path(), cache_ / "zelvo");
    EXPECT_EQ(index.Out, path + "\t" + std::to_string(std::filesystem::file_size(path)) + "\n");
    std::vector<std::string> args = {"search", archive_, "--phrase", c.query, "--key", "gadfly"};
    if (c.caseSensitive) args.push_back("--case");
    const PackRun indexed = Pack(args);
    // The same arguments with --no-index give the scan's answer. The indexed output must match it
    // byte for byte, and the scan must give one line per expected hit.
    args.push_back("--no-index");
    const PackRun scanned = Pack(args);
    EXPECT_EQ(indexed.Code, 0) << indexed.Err;
    EXPECT_EQ(indexed.Out, scanned.Out);
    EXPECT_EQ(std::count(scanned.Out.begin(), scanned.Out.end(), '\n'), static_cast<long>(c.hits.size()));
  }
}

TEST_F(IndexCommand, WithoutAUsableCacheFolderThereIsNoIndexAndTheSearchScans) {
  test::WriteArchive(archive_, test::CaseLibrary(test::SearchCases().back(), "gadfly"));
  std::filesystem::create_directory(cache_);
  std::filesystem::create_directory(dir_.Path() / "real");
  // cache/zelvo is made a symbolic link to another folder.
  std::filesystem::create_directory_symlink(dir_.Path() / "real", cache_ / "zelvo");
  const PackRun index = Pack({"index", archive_, "--key", "gadfly"});
  // Indexing then fails with code 1, names the link, and leaves the linked folder empty. The
  // search still answers with code 0 by scanning: one line, for track 0 of the last case.
  EXPECT_EQ(index.Code, 1);
  EXPECT_NE(index.Err.find("symbolic link"), std::string::npos) << index.Err;
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "real"));
  const test::SearchCase& c = test::SearchCases().back();
  const PackRun search = Pack({"search", archive_, "--phrase", c.query, "--key", "gadfly"});
  EXPECT_EQ(search.Code, 0) << search.Err;
  EXPECT_EQ(search.Out, std::string(test::kCaseArtist) + "\t" + test::kCaseAlbum + "\t" + test::CaseTrackName(c, 0) + "\n");
}

}  // namespace
}  // namespace zelvo::testing
