// New files beside a user's file are created, never opened: whatever stands under the name
// already (a link to another file, a link leading nowhere, a file, a FIFO) refuses the
// creation, and nothing is written through it nor made where a link leads.
#include "core/io/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/io/atomic_file.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

TEST(NewFileTest, WhateverHoldsTheNameRefusesTheCreation) {
  test::TempFolder folder;
  const fs::path name = folder / "zelvo.dat.journal";
  const fs::path victim = folder / "victim";
  const fs::path whereLinkLeads = folder / "made-through-a-link";
  enum class Planted { LinkToFile, DanglingLink, File, Fifo };
  const struct {
    const char* title;
    Planted planted;
  } cases[] = {{"a link to a file", Planted::LinkToFile},
               {"a dangling link", Planted::DanglingLink},
               {"a file", Planted::File},
               {"a FIFO", Planted::Fifo}};
  for (const auto& c : cases) {
    fs::remove(name);
    test::WriteFile(victim, "keep");
    switch (c.planted) {
      case Planted::LinkToFile: fs::create_symlink(victim, name); break;
      case Planted::DanglingLink: fs::create_symlink(whereLinkLeads, name); break;
      case Planted::File: test::WriteFile(name, "someone's"); break;
      case Planted::Fifo: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
    }
    errno = 0;
    EXPECT_EQ(CreateNewFile(name, O_WRONLY), -1) << c.title;
    EXPECT_EQ(errno, EEXIST) << c.title;
    EXPECT_EQ(test::ReadFile(victim), "keep") << c.title;
    EXPECT_FALSE(fs::exists(whereLinkLeads)) << c.title;
    EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << c.title << ": left where it was";
  }
}

TEST(NewFileTest, ANewFileIsTheOwnersAlone) {
  test::TempFolder folder;
  const fs::path name = folder / "new";
  const int fd = CreateNewFile(name, O_WRONLY);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  struct stat info {};
  ASSERT_EQ(::fstat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(NewFileProblem(fd), 0);
  // A second name given to the file meanwhile: it is not the file just made any more.
  fs::create_hard_link(name, folder / "second name");
  EXPECT_EQ(NewFileProblem(fd), EEXIST);
  ::close(fd);
}

// A writer writes the file made for it through its descriptor, even when its name in the
// folder has been turned into a link meanwhile; and the link is not renamed over the target.
TEST(NewFileTest, WriterOfATemporaryFileCannotBeLedThroughALink) {
  test::TempFolder folder;
  const fs::path target = folder / "book.pdf";
  const fs::path victim = folder / "victim";
  test::WriteFile(victim, "keep");
  fs::path swapped;
  EXPECT_THROW(WriteFileAtomicallyWith(target,
                                       [&](int descriptor) {
                                         for (const auto& entry : fs::directory_iterator(folder.Path())) {
                                           if (entry.path().filename().string().starts_with(".book.pdf")) {
                                             swapped = entry.path();
                                           }
                                         }
                                         fs::remove(swapped);
                                         fs::create_symlink(victim, swapped);
                                         ASSERT_EQ(::write(descriptor, "the book", 8), 8);
                                       }),
               FileWriteError);
  EXPECT_EQ(test::ReadFile(victim), "keep");
  EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "the swapped-in link is not put in place";
}

}  // namespace
}  // namespace zelvo
