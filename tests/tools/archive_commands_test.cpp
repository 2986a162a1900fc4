// zelvo-pack's archive commands, run as the real executable on files in a temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "pack_runner.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh TempFolder. Archive() is lib.dat inside it, and MakeFile writes a source
// file there and returns its path as a command argument.
class ArchiveCommands : public ::testing::Test {
 protected:
  std::string Archive() const { return (dir_.Path() / "lib.dat").string(); }
  std::string MakeFile(const std::string& name, const std::string& bytes) const {
    WriteFile(dir_.Path() / name, bytes);
    return (dir_.Path() / name).string();
  }
  TempFolder dir_;
};

// Traces one archive through every command. Two adds put 6 bytes at offset 16 and 5 at 22, and the
// delete moves the survivor down to 16.
TEST_F(ArchiveCommands, CreateAddListCatDeleteVerifyRoundTrip) {
  ASSERT_EQ(RunPack({"create", Archive()}).Code, 0);
  // A newly created archive is its 16-byte header alone, with no data and no records.
  EXPECT_EQ(ReadFile(Archive()), std::string("ZELVO\0\0\0\x10\0\0\0\0\0\0\0", 16));

  const std::string binary("a\0b\r\nc", 6);
  // --prefix is put before the file's own name. The content holds a zero byte and a CRLF to show
  // it is stored untranslated.
  ASSERT_EQ(RunPack({"add", Archive(), MakeFile("one.bin", binary), "--prefix", "Text/Пушкин/"}).Code, 0);
  ASSERT_EQ(RunPack({"add", Archive(), MakeFile("two.txt", "hello"), "--name", "второй"}).Code, 0);

  const PackRun list = RunPack({"list", Archive()});
  EXPECT_EQ(list.Code, 0);
  // list prints offset, size and name, separated by tabs. The second entry's data starts at 16 + 6
  // = 22, right after the first.
  EXPECT_EQ(list.Out, "16\t6\tText/Пушкин/one.bin\n22\t5\tвторой\n");

  // The lookup ignores case for Cyrillic letters too: "text/ПУШКИН" finds "Text/Пушкин".
  const PackRun cat = RunPack({"cat", Archive(), "text/ПУШКИН/one.bin"});
  EXPECT_EQ(cat.Code, 0);
  EXPECT_EQ(cat.Out, binary);

  ASSERT_EQ(RunPack({"delete", Archive(), "Text/Пушкин/one.bin"}).Code, 0);
  EXPECT_EQ(RunPack({"list", Archive()}).Out, "16\t5\tвторой\n");
  // 16 header bytes, 5 data bytes and one 128-byte record: the deleted entry's data and record are
  // gone from the file.
  EXPECT_EQ(ReadFile(Archive()).size(), 16u + 5u + 128u);
  EXPECT_EQ(RunPack({"cat", Archive(), "второй"}).Out, "hello");

  const PackRun verify = RunPack({"verify", Archive()});
  EXPECT_EQ(verify.Code, 0) << verify.Out;

  const PackRun gone = RunPack({"cat", Archive(), "Text/Пушкин/one.bin"});
  // Exit code 1 marks a failing but well-formed command, unlike 2 for wrong usage.
  EXPECT_EQ(gone.Code, 1);
  EXPECT_NE(gone.Err.find("no entry"), std::string::npos) << gone.Err;
}

// Each refused command must exit 1, give its reason on stderr, and leave the archive byte for byte
// as it was.
TEST_F(ArchiveCommands, RefusalsLeaveTheArchiveAsItWas) {
  ASSERT_EQ(RunPack({"create", Archive()}).Code, 0);
  ASSERT_EQ(RunPack({"add", Archive(), MakeFile("a.txt", "A")}).Code, 0);
  const std::string before = ReadFile(Archive());
  struct Case {
    std::string What;
    std::vector<std::string> Args;
    std::string Message;
  };
  // Names compare without case, and add accepts names of at most 119 bytes in windows-1251.
  const std::vector<Case> cases = {
      {"create over an existing file", {"create", Archive()}, "exists already"},
      {"same name again", {"add", Archive(), (dir_.Path() / "a.txt").string()}, "exists already"},
      {"same name in other case", {"add", Archive(), (dir_.Path() / "a.txt").string(), "--name", "A.TXT"}, "exists already"},
      {"name of 120 bytes", {"add", Archive(), (dir_.Path() / "a.txt").string(), "--name", std::string(120, 'n')}, "at most 119"},
      {"name outside windows-1251", {"add", Archive(), (dir_.Path() / "a.txt").string(), "--name", "日本"}, "windows-1251"},
      {"name the archive would cut at a backslash", {"add", Archive(), (dir_.Path() / "a.txt").string(), "--name", "x\\y"}, "backslash"},
      {"missing source file", {"add", Archive(), (dir_.Path() / "none.txt").string()}, "none.txt"},
      {"delete an absent entry", {"delete", Archive(), "b.txt"}, "no entry"},
  };
  for (const Case& c : cases) {
    const PackRun run = RunPack(c.Args);
    EXPECT_EQ(run.Code, 1) << c.What;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.What << ": " << run.Err;
    // Every case is compared with the same `before`, so a case that changed the file would also
    // fail the cases after it.
    EXPECT_EQ(ReadFile(Archive()), before) << c.What;
  }
}

// Wrong usage exits 2 with the usage text on stderr; --help exits 0 with the text on stdout.
TEST_F(ArchiveCommands, WrongUsageExitsWithTwoAndHelpWithZero) {
  // No command, an unknown command, a missing archive, a missing entry name, a surplus argument,
  // an unknown option, and an option without its value.
  const std::vector<std::vector<std::string>> misuses = {
      {}, {"frobnicate"}, {"list"}, {"cat", Archive()}, {"list", Archive(), "extra"},
      {"add", Archive(), "f", "--bogus"}, {"add", Archive(), "f", "--prefix"}};
  for (const auto& args : misuses) {
    const PackRun run = RunPack(args);
    EXPECT_EQ(run.Code, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.Err.find("Usage: zelvo-pack"), std::string::npos) << ::testing::PrintToString(args);
  }
  const PackRun help = RunPack({"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("build-library"), std::string::npos);
}

// A file without the archive magic and a file that does not exist both exit 1; the second message
// names the missing path.
TEST_F(ArchiveCommands, OpeningSomethingElseFailsWithAMessage) {
  MakeFile("text.txt", "this is no archive at all");
  const PackRun notArchive = RunPack({"list", (dir_.Path() / "text.txt").string()});
  EXPECT_EQ(notArchive.Code, 1);
  EXPECT_NE(notArchive.Err.find("not an archive"), std::string::npos) << notArchive.Err;
  const PackRun missing = RunPack({"list", (dir_.Path() / "missing.dat").string()});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("missing.dat"), std::string::npos) << missing.Err;
}

// Each damage breaks one invariant of a sound two-entry archive.
TEST_F(ArchiveCommands, VerifyNamesWhatIsBroken) {
  // "abc" lies at 16 and "defgh" at 19. The damages place the directory offset at header byte 8
  // and its length at 12, and a record's data offset at 120 and length at 124 after its 120-byte
  // name.
  const std::string sound = EncodeArchive({{"Text/a", "abc"}, {"Text/b", "defgh"}});
  // The directory starts after the header and the 3 + 5 data bytes, at 24.
  const std::size_t directory = 16 + 8;
  struct Damage {
    std::string What;
    std::function<void(std::string&)> Apply;
    std::string Message;
  };
  const std::vector<Damage> damages = {
      {"wrong magic", [](std::string& b) { b[4] = 'X'; }, "magic"},
      {"sixth magic byte not zero", [](std::string& b) { b[5] = 'X'; }, "magic"},
      {"file cut short", [](std::string& b) { b.pop_back(); }, "does not end at the end of the file"},
      {"bytes after the directory", [](std::string& b) { b += "junk"; }, "does not end at the end of the file"},
      {"directory length not a multiple of 128", [](std::string& b) { b.replace(12, 4, Int32(200)); }, "multiple of 128"},
      {"directory length negative", [](std::string& b) { b.replace(12, 4, Int32(-128)); }, "length -128 is negative"},
      {"directory offset negative", [](std::string& b) { b.replace(8, 4, Int32(-16)); }, "offset -16 is negative"},
      {"entry length negative", [&](std::string& b) { b.replace(directory + 124, 4, Int32(-3)); }, "length -3 is negative"},
      {"directory offset inside the header", [](std::string& b) { b.replace(8, 4, Int32(4)); }, "inside the header"},
      {"gap before the directory", [&](std::string& b) { b.replace(directory + 128 + 124, 4, Int32(4)); }, "gap of 1 bytes"},
      {"records out of order",
       [&](std::string& b) {
         // The first record now claims offset 19 and the second 16, so the data runs backwards.
         b.replace(directory + 120, 4, Int32(19));
         b.replace(directory + 128 + 120, 4, Int32(16));
       },
       "contiguous and in order"},
      {"data past the directory", [&](std::string& b) { b.replace(directory + 128 + 124, 4, Int32(9)); }, "past the directory"},
      {"empty name", [&](std::string& b) { b.replace(directory, 120, std::string(120, '\0')); }, "name is empty"},
      {"header shorter than 16 bytes", [](std::string& b) { b.resize(10); }, "shorter than the 16-byte header"},
  };
  WriteFile(dir_.Path() / "sound.dat", sound);
  EXPECT_EQ(RunPack({"verify", (dir_.Path() / "sound.dat").string()}).Code, 0);
  // Each damage goes onto a fresh copy of the sound bytes, so it breaks one rule only.
  for (const Damage& damage : damages) {
    std::string bytes = sound;
    damage.Apply(bytes);
    WriteFile(dir_.Path() / "damaged.dat", bytes);
    const PackRun run = RunPack({"verify", (dir_.Path() / "damaged.dat").string()});
    EXPECT_EQ(run.Code, 1) << damage.What;
    // verify reports problems on stdout, unlike the other commands, whose errors go to stderr.
    EXPECT_NE(run.Out.find(damage.Message), std::string::npos) << damage.What << ": " << run.Out;
  }
}

// A name fills its 120 bytes when it has no zero byte; it is read as all 120 characters.
TEST_F(ArchiveCommands, NameOfAll120BytesIsSound) {
  // 120 bytes with no zero byte, so the name fills its whole field.
  const std::string name(120, 'n');
  const std::string record = test::ArchiveRecord(name, 16, 2);
  // The directory lies at 18, after the header and "ab", and holds one 128-byte record whose data
  // sits at 16 with length 2.
  WriteFile(Archive(), test::ArchiveHeader(test::kArchiveMagic, 18, 128) + "ab" + record);
  // The offset field follows the name directly, which shows no terminator was written.
  ASSERT_EQ(Int32(16), record.substr(120, 4));  // the name runs right up to the offset
  const PackRun verify = RunPack({"verify", Archive()});
  EXPECT_EQ(verify.Code, 0) << verify.Out;
  EXPECT_EQ(RunPack({"list", Archive()}).Out, "16\t2\t" + name + "\n");
  EXPECT_EQ(RunPack({"cat", Archive(), name}).Out, "ab");
}

// A damaged directory of a thousand records: opening stops at the first bad record; verify
// lists the first 100 problems and says how many there are.
TEST_F(ArchiveCommands, DamagedDirectoryIsRefusedAtItsFirstFaultAndVerifyListsAHundred) {
  // 1000 records right after the header, so the data area is empty.
  std::string bytes = test::ArchiveHeader(test::kArchiveMagic, 16, 1000 * 128);
  bytes.resize(16 + 1000 * 128, '\0');  // every record empty: no name, data at offset 0
  WriteFile(Archive(), bytes);
  const PackRun list = RunPack({"list", Archive()});
  EXPECT_EQ(list.Code, 1);
  // Opening stops at record 0, whose offset 0 lies inside the header rather than the data area.
  EXPECT_NE(list.Err.find("entry 0 \"\" claims 0 bytes at offset 0, outside the data area"), std::string::npos) << list.Err;

  const PackRun verify = RunPack({"verify", Archive()});
  EXPECT_EQ(verify.Code, 1);
  // Record 0 has two problems (no name, data at 0), each later record one, and the data
  // end 16 bytes short of the directory: 1002 in all.
  EXPECT_NE(verify.Out.find("record 98 (\"\"): the name is empty"), std::string::npos) << verify.Out;
  // Record 0 gives two problems and records 1 to 98 one each, which makes 100, so record 99 is
  // left out. 1002 − 100 = 902 are only counted.
  EXPECT_EQ(verify.Out.find("record 99 "), std::string::npos) << verify.Out;
  EXPECT_NE(verify.Out.find("902 more problems\n"), std::string::npos) << verify.Out;
  EXPECT_NE(verify.Out.find("1002 problems in all\n"), std::string::npos) << verify.Out;
}

// A journal beside the archive marks an interrupted change. verify exits 1 and does not call the
// file sound, though its bytes are sound.
TEST_F(ArchiveCommands, VerifyTellsOfAPendingJournalAndNeverCallsTheFileSound) {
  WriteFile(Archive(), EncodeArchive({{"a", "aaa"}}));
  WriteFile(Archive() + ".journal", "left by an interrupted change");
  const PackRun verify = RunPack({"verify", Archive()});
  EXPECT_EQ(verify.Code, 1);
  EXPECT_NE(verify.Out.find("an interrupted change will be rolled back at the next opening"), std::string::npos)
      << verify.Out;
  EXPECT_EQ(verify.Out.find("sound archive"), std::string::npos) << verify.Out;
}

// Every command refuses at once, naming it, what is not a regular file: it must neither
// wait on a FIFO nor read a device without end.
TEST_F(ArchiveCommands, WhatIsNotARegularFileIsRefusedByName) {
  // A real archive for the cases that take a regular file in another position.
  WriteFile(Archive(), EncodeArchive({{"a", "aaa"}}));
  const std::string folder = dir_.Path().string();
  const std::string fifo = (dir_.Path() / "fifo").string();
  // Opening a FIFO for reading blocks until a writer comes, so the type must be checked before the
  // open.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string out = (dir_.Path() / "out").string();
  struct Case {
    std::vector<std::string> Args;
    std::string Named;
  };
  // A folder, a FIFO and devices, placed in each position a command reads from, the source of add
  // included.
  const std::vector<Case> cases = {
      {{"list", folder}, folder},         {{"verify", folder}, folder},         {{"verify", fifo}, fifo},
      {{"verify", "/dev/zero"}, "/dev/zero"}, {{"cat", fifo, "a"}, fifo},       {{"extract", folder, out}, folder},
      {{"add", fifo, Archive()}, fifo},   {{"add", Archive(), fifo}, fifo},     {{"add", Archive(), folder}, folder},
      {{"delete", folder, "a"}, folder},  {{"list", "/dev/null"}, "/dev/null"},
  };
  const std::string before = ReadFile(Archive());
  for (const Case& c : cases) {
    const PackRun run = RunPack(c.Args);
    EXPECT_EQ(run.Code, 1) << ::testing::PrintToString(c.Args);
    EXPECT_NE(run.Err.find(c.Named + ": not a regular file"), std::string::npos)
        << ::testing::PrintToString(c.Args) << ": " << run.Err;
  }
  // None of the refusals touched the real archive.
  EXPECT_EQ(ReadFile(Archive()), before);
}

// One entry per line, whatever its name holds.
TEST_F(ArchiveCommands, ListEscapesControlCharactersInNames) {
  // Names holding a newline, a tab, a backslash and DEL, each with one byte of data at 16 to 19.
  WriteFile(Archive(), EncodeArchive({{"two\nlines", "1"}, {"tab\there", "2"}, {"back\\slash", "3"}, {"del\x7F", "4"}}));
  const PackRun list = RunPack({"list", Archive()});
  EXPECT_EQ(list.Code, 0) << list.Err;
  // Control bytes become \x and two uppercase hex digits, and a backslash is doubled, so the
  // escaping cannot be confused with a literal backslash.
  EXPECT_EQ(list.Out, "16\t1\ttwo\\x0Alines\n17\t1\ttab\\x09here\n18\t1\tback\\\\slash\n19\t1\tdel\\x7F\n");
}

// A name that the file system cannot hold (357 bytes in UTF-8, over the 255 a name may
// have) is reported; the other entries are written all the same, and the exit code says so.
TEST_F(ArchiveCommands, ExtractReportsANameTheDiskCannotHoldAndGoesOn) {
  // "Text/" and 114 bytes make 119, which the archive can hold. In UTF-8 each "№" takes 3 bytes,
  // so the folder name is 342 bytes, over the 255 a file system name may have.
  const std::string longName = "Text/" + std::string(119 - 5, '\xB9');  // "№" in windows-1251
  WriteFile(Archive(), EncodeArchive({{"first", "1"}, {longName, "2"}, {"last", "3"}}));
  const fs::path out = dir_.Path() / "out";
  const PackRun run = RunPack({"extract", Archive(), out.string()});
  // The command fails although "first" and "last" were written.
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("cannot write entry \"Text/№№№"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("1 entries could not be written"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadFile(out / "first"), "1");
  EXPECT_EQ(ReadFile(out / "last"), "3");
}

TEST_F(ArchiveCommands, ExtractWritesAllEntriesOrOneFolder) {
  // Names are stored in windows-1251 and extracted as UTF-8 file names, so \xC0\xE1\xE2 becomes
  // the folder "Абв".
  WriteFile(dir_.Path() / "lib.dat", EncodeArchive({{"version", "2.1\r\n"},
                                          {"Text/\xC0\xE1\xE2/info", "<p>"},  // "Абв" in windows-1251
                                          {"Text/\xC0\xE1\xE2/\xC0/x.zelvo", std::string("\0\1", 2)},
                                          {"Images/c.jpg", "JPEG"}}));
  const PackRun all = RunPack({"extract", Archive(), (dir_.Path() / "all").string()});
  ASSERT_EQ(all.Code, 0) << all.Err;
  EXPECT_EQ(ReadFile(dir_.Path() / "all" / "version"), "2.1\r\n");
  EXPECT_EQ(ReadFile(dir_.Path() / "all" / "Text" / "Абв" / "info"), "<p>");
  EXPECT_EQ(ReadFile(dir_.Path() / "all" / "Text" / "Абв" / "А" / "x.zelvo"), std::string("\0\1", 2));
  EXPECT_EQ(ReadFile(dir_.Path() / "all" / "Images" / "c.jpg"), "JPEG");

  // Only entries under the folder are written, matched without case ("text/абв" against
  // "Text/Абв"), each with its full path below the target.
  const PackRun folder = RunPack({"extract", Archive(), (dir_.Path() / "one").string(), "text/абв"});
  ASSERT_EQ(folder.Code, 0) << folder.Err;
  EXPECT_TRUE(fs::exists(dir_.Path() / "one" / "Text" / "Абв" / "info"));
  EXPECT_TRUE(fs::exists(dir_.Path() / "one" / "Text" / "Абв" / "А" / "x.zelvo"));
  EXPECT_FALSE(fs::exists(dir_.Path() / "one" / "version"));
  EXPECT_FALSE(fs::exists(dir_.Path() / "one" / "Images"));

  // A folder given with a trailing slash selects the same entries.
  ASSERT_EQ(RunPack({"extract", Archive(), (dir_.Path() / "slash").string(), "Images/"}).Code, 0);
  EXPECT_EQ(ReadFile(dir_.Path() / "slash" / "Images" / "c.jpg"), "JPEG");
}

// An archive may come from anyone: a name must never lead a write out of the target.
TEST_F(ArchiveCommands, ExtractRefusesHostileNamesAndWritesNothing) {
  // The target sits inside "outside", so an escape to outside/abs or to a file named "evil"
  // anywhere in the temporary folder can be seen.
  const fs::path outside = dir_.Path() / "outside";
  const fs::path target = outside / "target";
  fs::create_directories(target);
  // Parent steps, an absolute path, backslash separators, a drive prefix, an empty or "."
  // component, a trailing slash, and a control character.
  const std::vector<std::string> hostile = {
      "../evil", "Text/../../evil", "..", (outside / "abs").string(), "Text\\..\\..\\evil", "C:evil",
      "Text//evil", "Text/./evil", "Text/evil/", std::string("Text/\x01evil"),
  };
  for (const std::string& name : hostile) {
    // The harmless "safe" entry comes first. An empty target afterwards shows the names are
    // checked before anything is written.
    WriteFile(dir_.Path() / "hostile.dat", EncodeArchive({{"safe", "ok"}, {name, "bad"}}));
    const PackRun run = RunPack({"extract", (dir_.Path() / "hostile.dat").string(), target.string()});
    EXPECT_EQ(run.Code, 1) << name;
    EXPECT_NE(run.Err.find("refused entry \"" + name + "\""), std::string::npos) << name << ": " << run.Err;
    EXPECT_TRUE(fs::is_empty(target)) << name;
    // Searches the whole temporary folder for a file named "evil", wherever it might have landed.
    for (const auto& file : fs::recursive_directory_iterator(dir_.Path()))
      EXPECT_NE(file.path().filename(), "evil") << name << " wrote " << file.path();
    EXPECT_FALSE(fs::exists(outside / "abs")) << name;
  }
}

}  // namespace
}  // namespace zelvo::testing
