// Writers of an archive shut each other and the program out: zelvo-pack processes run at
// the same time as each other and as a process that holds the archive open.
#include <gtest/gtest.h>

#include <memory>

#include "core/library/archive/pak_file.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {

constexpr const char* kInUse = "in use by another process";

class WriterLock : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(Archive(), EncodeArchive({{"version", "2.1\r\n"}, {"old", "kept"}})); }
  std::string Archive() const { return (dir_.Path() / "lib.dat").string(); }
  std::string Source(const std::string& name, std::size_t size) const {
    const auto file = dir_.Path() / name;
    WriteFile(file, std::string(size, name.front()));
    return file.string();
  }
  TempFolder dir_;
};

// What the program does with the library (keeps it open), what a reader does, and what a
// change in progress does (holds the exclusive lock): a writer is refused in each case.
TEST_F(WriterLock, WriterIsRefusedAtOnceWhileAnotherProcessHoldsTheArchive) {
  struct Holder {
    const char* what;
    OpenMode mode;
    bool changing;
  };
  const Holder holders[] = {{"the program", OpenMode::ReadWrite, false},
                            {"a reader", OpenMode::ReadOnly, false},
                            {"a change in progress", OpenMode::ReadWrite, true},
                            {"another writer", OpenMode::ReadWriteExclusive, false}};
  const std::string source = Source("new.txt", 10);
  for (const Holder& holder : holders) {
    SCOPED_TRACE(holder.what);
    const std::string before = ReadFile(Archive());
    TPAKFile held;
    ASSERT_TRUE(held.OpenArchive(Archive(), holder.mode));
    std::optional<TPAKFile::ExclusiveChange> change;
    if (holder.changing) change.emplace(held.LockForChange());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"add", Archive(), source},
                                                 std::vector<std::string>{"delete", Archive(), "old"}}) {
      const PackRun run = RunPack(args);
      EXPECT_EQ(run.Code, 1) << args[0];
      EXPECT_NE(run.Err.find(kInUse), std::string::npos) << args[0] << ": " << run.Err;
      EXPECT_EQ(ReadFile(Archive()), before) << args[0];
    }
  }
  // Let go, the same writer goes through.
  EXPECT_EQ(RunPack({"add", Archive(), source}).Code, 0);
  EXPECT_EQ(RunPack({"cat", Archive(), "new.txt"}).Out, std::string(10, 'n'));
}

// However the two interleave, each writer either makes its whole change or is refused as
// "in use" and changes nothing: never a lost entry or a broken archive.
TEST_F(WriterLock, TwoWritersStartedTogetherNeverLoseAnEntry) {
  const std::string first = Source("first.bin", 8 << 20);
  const std::string second = Source("second.bin", 8 << 20);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    SetUp();
    auto a = std::make_unique<StartedPack>(std::vector<std::string>{"add", Archive(), first});
    auto b = std::make_unique<StartedPack>(std::vector<std::string>{"add", Archive(), second});
    const PackRun ranA = a->Wait();
    const PackRun ranB = b->Wait();
    for (const PackRun* run : {&ranA, &ranB}) {
      if (run->Code != 0) {
        EXPECT_NE(run->Err.find(kInUse), std::string::npos) << run->Err;
      }
    }
    EXPECT_TRUE(ranA.Code == 0 || ranB.Code == 0) << ranA.Err << ranB.Err;

    const PackRun verify = RunPack({"verify", Archive()});
    EXPECT_EQ(verify.Code, 0) << verify.Out;
    TPAKFile archive;
    ASSERT_TRUE(archive.OpenArchive(Archive(), OpenMode::ReadOnly));
    EXPECT_EQ(archive.HasEntry("first.bin"), ranA.Code == 0);
    EXPECT_EQ(archive.HasEntry("second.bin"), ranB.Code == 0);
    EXPECT_EQ(archive.EntryCount(), 2 + (ranA.Code == 0) + (ranB.Code == 0));
    if (ranA.Code == 0) {
      EXPECT_EQ(archive.ReadEntry("first.bin"), std::string(8 << 20, 'f'));
    }
  }
}

// A reader that comes while a writer works either reads a whole archive, before or after
// the change, or is told that the archive is in use; it never sees half a change.
TEST_F(WriterLock, ReaderDuringAWriteSeesAWholeArchiveOrIsToldItIsInUse) {
  const std::string big = Source("big.bin", 16 << 20);
  StartedPack writer({"add", Archive(), big});
  for (int i = 0; i < 20; ++i) {
    const PackRun verify = RunPack({"verify", Archive()});
    if (verify.Code == 0) {
      EXPECT_NE(verify.Out.find("sound archive"), std::string::npos) << verify.Out;
    } else {
      EXPECT_NE(verify.Err.find(kInUse), std::string::npos) << verify.Out << verify.Err;
    }
    const PackRun list = RunPack({"list", Archive()});
    if (list.Code == 0) {
      EXPECT_TRUE(list.Out == "16\t5\tversion\n21\t4\told\n" ||
                  list.Out == "16\t5\tversion\n21\t4\told\n25\t16777216\tbig.bin\n")
          << list.Out;
    } else {
      EXPECT_NE(list.Err.find(kInUse), std::string::npos) << list.Err;
    }
  }
  EXPECT_EQ(writer.Wait().Code, 0);
  EXPECT_EQ(RunPack({"verify", Archive()}).Code, 0);
}

}  // namespace
}  // namespace zelvo::testing
