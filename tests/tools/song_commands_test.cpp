// zelvo-pack import and export as users meet them: the real executable on files and folders
// written by the test, its messages, exit codes and the library it leaves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/app/constants.h"
#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"
#include "built_demo_library.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {
namespace fs = std::filesystem;

// Each test gets its own empty TempFolder for inputs and outputs, while Library() from
// BuiltDemoLibrary names the demo library the tests read from.
class SongCommands : public BuiltDemoLibrary {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  Lines Entry(const std::string& library, const std::string& utf8Name) const {
    TPAKFile archive;
    EXPECT_TRUE(archive.OpenArchive(library, OpenMode::ReadOnly));
    return ReadPlainEntry(archive, Utf8ToCp1251(utf8Name)).value_or(Lines{"<none>"});
  }
  TempFolder folder_;
};

// a.cho gives its own artist and album. b.txt has none, so it falls back to --artist and the album
// "Неизвестный". c.xml and d.txt are refused with the file and line named, and notes.md is not
// reported at all. Refusals set exit code 1 but the two good texts are still imported, and score
// holds artists, albums and texts: 2, 2, 2.
TEST_F(SongCommands, ImportIntoANewLibraryNamesEveryRefusedFileWithItsLine) {
  WriteFile(folder_ / "in" / "a.cho", "{title: Первая}\n{artist: Хор}\n{album: Песни}\n[Am]строка\n");
  WriteFile(folder_ / "in" / "b.txt", "Вторая\n\nстрока\n");
  WriteFile(folder_ / "in" / "c.xml", "<song><properties></song>");
  WriteFile(folder_ / "in" / "d.txt", "Т\n\nстрока\nnaïve\n");
  WriteFile(folder_ / "in" / "notes.md", "not a song");
  const PackRun run = RunPack({"import", Path("new.dat"), Path("in"), "--new", "--artist", "Сборник"});
  EXPECT_EQ(run.Code, 1) << run.Err;
  EXPECT_EQ(run.Out, "2 texts imported into " + Path("new.dat") + "\n");
  EXPECT_NE(run.Err.find(Path("in/c.xml") + ":1: malformed XML"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(Path("in/d.txt") + ":4: a character the library cannot store \"ï\""), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("2 files refused"), std::string::npos);
  EXPECT_EQ(Entry(Path("new.dat"), "Text/Хор/Песни/list"), Lines{Utf8ToCp1251("Первая")});
  EXPECT_EQ(Entry(Path("new.dat"), "Text/Сборник/Неизвестный/list"), Lines{Utf8ToCp1251("Вторая")});
  EXPECT_EQ(Entry(Path("new.dat"), "score"), (Lines{"2", "2", "2"}));
  EXPECT_EQ(RunPack({"verify", Path("new.dat")}).Code, 0);
}

// Exit code 2 marks wrong use of the options. Exit code 1 marks a library that cannot be used:
// without --new no x.dat is created, and with --new an existing file that is not a library keeps
// its bytes.
TEST_F(SongCommands, WrongUseAndMissingLibrary) {
  EXPECT_EQ(RunPack({"import", Path("x.dat")}).Code, 2);
  EXPECT_EQ(RunPack({"import", Path("x.dat"), Path("in"), "--format", "word"}).Code, 2);
  EXPECT_EQ(RunPack({"export", Library(), Path("out")}).Code, 2);
  EXPECT_EQ(RunPack({"export", Library(), Path("out"), "--format", "auto"}).Code, 2);
  EXPECT_EQ(RunPack({"export", Library(), Path("out"), "--format", "text", "--album", "A"}).Code, 2);
  WriteFile(folder_ / "a.cho", "{title: T}\nx\n");
  const PackRun missing = RunPack({"import", Path("x.dat"), Path("a.cho")});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_FALSE(fs::exists(folder_ / "x.dat"));
  WriteFile(folder_ / "mine.dat", "mine");
  EXPECT_EQ(RunPack({"import", Path("mine.dat"), Path("a.cho"), "--new"}).Code, 1);
  EXPECT_EQ(ReadFile(folder_ / "mine.dat"), "mine");
}

// The second export goes to the same folder and meets the files the first one wrote, so it fails
// with "File exists". The round trip is checked on the decoded lines of one track, not on raw
// bytes. An artist with no texts gives exit code 1.
TEST_F(SongCommands, ExportOfAnAlbumThenImportGivesTheTextsBack) {
  const PackRun exported = RunPack({"export", Library(), Path("out"), "--format", "openlyrics", "--artist",
                                    "Народный хор", "--album", "Русские народные песни"});
  ASSERT_EQ(exported.Code, 0) << exported.Err;
  EXPECT_EQ(exported.Out, "5 texts exported to " + Path("out") + "\n");
  EXPECT_TRUE(fs::is_regular_file(folder_ / "out" / "Народный хор" / "Русские народные песни" / "Калинка.xml"));
  const PackRun again = RunPack({"export", Library(), Path("out"), "--format", "openlyrics", "--artist", "Народный хор"});
  EXPECT_EQ(again.Code, 1);
  EXPECT_NE(again.Err.find("File exists"), std::string::npos) << again.Err;
  const PackRun imported = RunPack({"import", Path("new.dat"), Path("out"), "--new", "--artist", "Народный хор"});
  ASSERT_EQ(imported.Code, 0) << imported.Err;
  TPAKFile demo, copy;
  ASSERT_TRUE(demo.OpenArchive(Library(), OpenMode::ReadOnly));
  ASSERT_TRUE(copy.OpenArchive(Path("new.dat"), OpenMode::ReadOnly));
  EXPECT_EQ(ReadTrackLines(copy, Utf8ToCp1251("Text/Народный хор/Русские народные песни/Вечерний звон.zelvo"), kDefaultTextKey),
            ReadTrackLines(demo, Utf8ToCp1251("Text/Народный хор/Русские народные песни/Вечерний звон.zelvo"), kDefaultTextKey));
  EXPECT_EQ(RunPack({"export", Library(), Path("none"), "--format", "text", "--artist", "Никто"}).Code, 1);
}

// The child sends stdout and stderr to /dev/null so its output does not mix into the test's.
// _exit(127) ends a child whose execl failed without running the parent's exit handlers.
pid_t StartImport(const std::string& library, const std::string& source) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(ZELVO_PACK_EXE, "zelvo-pack", "import", library.c_str(), source.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// A killed import leaves the library as it was or with every text, never half of them.
TEST_F(SongCommands, KilledImportLeavesTheOldOrTheNewLibrary) {
  // 400 texts of over 2000 bytes each make the import long enough that a random kill can land in
  // the middle of it.
  for (int i = 0; i < 400; ++i)
    WriteFile(folder_ / "in" / ("s" + std::to_string(i) + ".cho"),
              "{title: Песня " + std::to_string(i) + "}\n{artist: А}\n" + std::string(2000, 'x') + "\n");
  fs::copy_file(Library(), folder_ / "lib.dat");
  const std::string before = ReadFile(folder_ / "lib.dat");
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  // One full, unkilled run gives both the expected final bytes and the time range that the kill
  // delays are drawn from.
  waitpid(StartImport(Path("lib.dat"), Path("in")), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto runTime = std::chrono::steady_clock::now() - start;
  const std::string after = ReadFile(folder_ / "lib.dat");
  // The fixed seed makes the twelve delays the same on every run, so a failure can be repeated.
  std::mt19937 random(32);
  std::uniform_int_distribution<long long> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
  for (int i = 0; i < 12; ++i) {
    // Each attempt starts from the original library, so the import is the same one every time.
    WriteFile(folder_ / "lib.dat", before);
    const pid_t child = StartImport(Path("lib.dat"), Path("in"));
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    // Waiting reaps the killed child and makes sure it is gone before the library file is read.
    waitpid(child, nullptr, 0);
    const std::string bytes = ReadFile(folder_ / "lib.dat");
    // Any byte state other than the untouched library or the completed import counts as a
    // half-done write. "after" stays valid only if an uninterrupted import gives the same bytes
    // each time.
    EXPECT_TRUE(bytes == before || bytes == after) << "kill " << i;
    EXPECT_EQ(RunPack({"verify", Path("lib.dat")}).Code, 0) << "kill " << i;
  }
}

}  // namespace
}  // namespace zelvo::testing
