/*
 * Tests a store that keeps registry-style values in a text file, reached through the reg_values
 * helpers. Values written by one store must be read by a fresh store over the same path. A Batch
 * holds writes back until its scope ends. Each save replaces the file by a rename. A file that is
 * damaged, special or too large is reported, moved aside under a numbered backup name at the next
 * save, and replaced by a sound file. A failed save leaves the stored file and the folder as they
 * were, while the new value stays in memory.
 */
#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/registry/numbered_backups.h"
#include "platform/registry/reg_values.h"
#include "test_support.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The key path and the value name are joined by a backslash. This names the FontSize value under
// the Font key, the same layout the damaged-file case spells out as a section and a value line.
constexpr const char* kPath = "Software\\Vantrel\\Zelvo v2.1\\Font\\FontSize";

TEST(RegistryStoreTest, ValuesWrittenByOneStoreAreReadByTheNext) {
  TempFolder folder;
  const auto file = folder / "config/settings.reg";  // the folder is made on the first save
  {
    RegistryStore store(file);
    EXPECT_TRUE(WriteRegDWord(store, kPath, 14));
    // The two non-ASCII bytes must come back byte for byte.
    EXPECT_TRUE(WriteRegString(store, "Software\\Vantrel\\Zelvo v2.1\\Chosen", "\xC0\xE1"));
  }
  RegistryStore again(file);
  // The file written by the first store must parse without any damage.
  EXPECT_FALSE(again.Damaged());
  EXPECT_EQ(ReadRegDWord(again, kPath), 14u);
  EXPECT_EQ(ReadRegString(again, "Software\\Vantrel\\Zelvo v2.1\\Chosen"), "\xC0\xE1");
}

TEST(RegistryStoreTest, BatchWritesTheFileOnceAtItsEnd) {
  TempFolder folder;
  const auto file = folder / "settings.reg";
  RegistryStore store(file);
  {
    // While the batch lives, writes succeed in memory but nothing reaches the disk, as the exists
    // check shows. The single save happens when the batch is destroyed at the closing brace.
    const RegistryStore::Batch batch(store);
    EXPECT_TRUE(WriteRegDWord(store, kPath, 1));
    EXPECT_TRUE(WriteRegDWord(store, "Software\\Vantrel\\Zelvo v2.1\\Up", 1));
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // A temporary store reads the file after the batch has ended, so the value must have come from
  // that one save.
  EXPECT_EQ(ReadRegDWord(RegistryStore(file), "Software\\Vantrel\\Zelvo v2.1\\Up"), 1u);
}

// The old file is replaced by a rename, never rewritten in place: a reader holding the old
// file still sees it whole, and a crash cannot leave a half-written settings file.
TEST(RegistryStoreTest, SaveReplacesTheFileInsteadOfRewritingIt) {
  TempFolder folder;
  const auto file = folder / "settings.reg";
  RegistryStore store(file);
  ASSERT_TRUE(WriteRegDWord(store, kPath, 1));
  const std::string before = ReadFile(file);
  // This descriptor stays open on the first version across the second save. Had the save rewritten
  // the file in place, pread through it would see the new bytes.
  const int old = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(old, 0);
  ASSERT_TRUE(WriteRegDWord(store, kPath, 2));
  // The buffer is ten bytes longer than the old content, so a longer rewrite would show as a size
  // mismatch. The resize then trims the buffer to the count pread returned.
  std::string seen(before.size() + 10, '\0');
  seen.resize(static_cast<size_t>(::pread(old, seen.data(), seen.size(), 0)));
  ::close(old);
  EXPECT_EQ(seen, before);
  // The path itself now names the new content.
  EXPECT_NE(ReadFile(file), before);
  // Exactly one entry is left in the folder, so a normal save leaves no temporary or backup file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

// A broken file costs nothing the user wrote: what can be read is kept, the rest counts as
// missing, the original goes aside as .bak, and the next save writes a sound file.
TEST(RegistryStoreTest, DamagedFileIsKeptAsBackupAndReplacedBySoundOne) {
  // Each case gives the bytes written as the settings file and says whether FontSize should still
  // be read from them. In the second case the FontSize line is sound, with dword 0000000c read as
  // 12, and only the FontName line is broken.
  const struct {
    const char* what;
    std::string text;
    bool fontSizeRead;
  } cases[] = {
      {"junk", "\x01\x02 not a settings file", false},
      {"one bad line", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1\\Font]\n"
                       "\"FontSize\"=dword:0000000c\n\"FontName\"=\"unterminated\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "settings.reg";
    WriteFile(file, c.text);
    RegistryStore store(file);
    EXPECT_TRUE(store.Damaged());
    // Junk yields no values at all. With one bad line, the value from the sound line survives.
    EXPECT_EQ(ReadRegDWord(store, kPath).has_value(), c.fontSizeRead);
    EXPECT_FALSE(ReadRegString(store, "Software\\Vantrel\\Zelvo v2.1\\Font\\FontName"));
    // The first save after loading a damaged file moves the original to .bak and then writes the
    // file afresh.
    ASSERT_TRUE(WriteRegDWord(store, "Software\\Vantrel\\Zelvo v2.1\\Up", 1));
    // The backup holds the original bytes unchanged.
    EXPECT_EQ(ReadFile(folder / "settings.reg.bak"), c.text);
    // A successful save clears the damage flag.
    EXPECT_FALSE(store.Damaged());
    const RegistryStore reread(file);
    EXPECT_FALSE(reread.Damaged());
    EXPECT_EQ(ReadRegDWord(reread, "Software\\Vantrel\\Zelvo v2.1\\Up"), 1u);
    // A value salvaged from the damaged file is written into the new file.
    EXPECT_EQ(ReadRegDWord(reread, kPath).has_value(), c.fontSizeRead);
  }
}

// Whatever stands where the settings file should be, the start never waits on it and reads
// nothing it leads to: the defaults apply, the user is told, and the next save moves it
// aside under a backup name and writes a sound file.
TEST(RegistryStoreTest, SpecialOrHugeFileIsNotReadAndIsMovedAsideAtTheNextSave) {
  // make puts something at the settings path. said is a fragment the failure text must contain.
  // keptAside checks that the backup is that same thing, moved rather than copied. The huge case
  // is the 9-byte header line plus kMaxRegistryFileSize semicolons, so it is 9 bytes over the
  // limit, and its size check proves it was moved whole.
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* said;
    std::function<bool(const std::filesystem::path&)> keptAside;
  } cases[] = {
      {"FIFO", [](const auto& file) { ASSERT_TRUE(test::MakeFifo(file)); }, "не обычный файл",
       [](const auto& backup) { return std::filesystem::is_fifo(std::filesystem::symlink_status(backup)); }},
      {"link to /dev/zero", [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "не обычный файл",
       [](const auto& backup) { return std::filesystem::read_symlink(backup) == "/dev/zero"; }},
      {"folder", [](const auto& file) { WriteFile(file / "inside", "x"); }, "не обычный файл",
       [](const auto& backup) { return ReadFile(backup / "inside") == "x"; }},
      {"several megabytes", [](const auto& file) { WriteFile(file, "REGEDIT4\n" + std::string(kMaxRegistryFileSize, ';')); },
       "больше 2 МБ",
       [](const auto& backup) { return std::filesystem::file_size(backup) == kMaxRegistryFileSize + 9; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "settings.reg";
    c.make(file);
    // Construction must return without blocking on the FIFO or reading the endless device.
    RegistryStore store(file);
    EXPECT_TRUE(store.Damaged());
    ASSERT_TRUE(store.LoadFailure());
    // The failure text names the path and gives the reason.
    EXPECT_NE(store.LoadFailure()->Text.find(file.string()), std::string::npos) << store.LoadFailure()->Text;
    EXPECT_NE(store.LoadFailure()->Text.find(c.said), std::string::npos) << store.LoadFailure()->Text;
    // This save renames the entry that stands in the way; a link stays a link and a folder keeps
    // its contents.
    ASSERT_TRUE(WriteRegDWord(store, kPath, 7));
    EXPECT_TRUE(c.keptAside(folder / "settings.reg.bak"));
    const RegistryStore reread(file);
    // The new file is a regular file of normal size, so a fresh store loads it without failure.
    EXPECT_FALSE(reread.LoadFailure());
    EXPECT_EQ(ReadRegDWord(reread, kPath), 7u);
  }
}

// Every damaged file gets a backup of its own: a later one never replaces an earlier copy,
// and something else standing under a backup name (here a folder) does not stop the save.
TEST(RegistryStoreTest, EachDamagedFileKeepsABackupOfItsOwn) {
  // A folder already occupies the plain .bak name, so even the first backup must take a numbered
  // name and leave the folder alone.
  TempFolder folder;
  const auto file = folder / "settings.reg";
  WriteFile(folder / "settings.reg.bak" / "user's file", "kept");
  const std::string damaged[] = {"first damage", "second damage", "third damage"};
  for (const std::string& text : damaged) {
    // Each round writes a new damaged text, and one save moves it aside.
    WriteFile(file, text);
    RegistryStore store(file);
    ASSERT_TRUE(store.Damaged());
    // The streamed text shows which round failed.
    EXPECT_TRUE(WriteRegDWord(store, kPath, 1)) << text;
  }
  EXPECT_EQ(ReadFile(folder / "settings.reg.bak" / "user's file"), "kept");
  // Numbering starts at 2 because .bak is taken, and no backup overwrites an earlier one.
  EXPECT_EQ(ReadFile(folder / "settings.reg.bak.2"), "first damage");
  EXPECT_EQ(ReadFile(folder / "settings.reg.bak.3"), "second damage");
  EXPECT_EQ(ReadFile(folder / "settings.reg.bak.4"), "third damage");
}

// NextBackupName returns the plain .bak name when nothing exists. With .bak and .2 to .8 present
// it returns .9, one past the highest number, even though .4 is a folder. The name .07 does not
// count as a backup name. In this setup RemoveOldBackups keeps the five newest regular copies, 8,
// 7, 6, 5 and 3, skipping 4 because it is a folder. It deletes .2 and the plain .bak as the
// oldest, and leaves the folder and .07 untouched.
TEST(NumberedBackupsTest, OnlyTheNewestRegularCopiesAreKept) {
  TempFolder folder;
  const auto file = folder / "settings.reg";
  EXPECT_EQ(NextBackupName(file), folder / "settings.reg.bak");
  WriteFile(folder / "settings.reg.bak", "1");
  for (int number = 2; number <= 8; ++number) WriteFile(folder / ("settings.reg.bak." + std::to_string(number)), "n");
  std::filesystem::remove(folder / "settings.reg.bak.4");
  WriteFile(folder / "settings.reg.bak.4" / "inside", "a folder is the user's");
  WriteFile(folder / "settings.reg.bak.07", "not a backup name");
  EXPECT_EQ(NextBackupName(file), folder / "settings.reg.bak.9");
  RemoveOldBackups(file);
  for (const char* kept : {"settings.reg.bak.8", "settings.reg.bak.7", "settings.reg.bak.6", "settings.reg.bak.5",
                           "settings.reg.bak.3", "settings.reg.bak.4/inside", "settings.reg.bak.07"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
  }
  for (const char* removed : {"settings.reg.bak.2", "settings.reg.bak"}) {
    EXPECT_FALSE(std::filesystem::exists(folder / removed)) << removed;
  }
}

// A full disk: the save fails, says so, and the file on disk, damaged or not, stays as it
// was; no temporary file is left behind.
TEST(RegistryStoreTest, SaveOnAFullDiskFailsAndChangesNothingStored) {
  // In the sound-file case the failure is in writing the settings. In the damaged case the first
  // step, copying the damaged file aside, already fails, so the failure texts differ.
  const struct {
    const char* what;
    std::string stored;
    const char* said;
  } cases[] = {
      {"sound file", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1\\Font]\n\"FontSize\"=dword:00000001\n",
       "Не удалось сохранить настройки в файл"},
      {"damaged file", "damaged", "Не удалось сохранить копию повреждённого файла настроек"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "settings.reg";
    WriteFile(file, c.stored);
    RegistryStore store(file);
    {
      // The limit covers only this one save; the later save runs without it.
      const test::FileSizeLimit fullDisk(0);
      EXPECT_FALSE(WriteRegDWord(store, kPath, 2));
    }
    ASSERT_TRUE(store.SaveFailure());
    EXPECT_NE(store.SaveFailure()->Text.find(c.said), std::string::npos) << store.SaveFailure()->Text;
    // The stored file keeps its bytes, and no temporary file or backup is left in the folder.
    EXPECT_EQ(ReadFile(file), c.stored);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
    // A later successful save clears the recorded failure.
    EXPECT_TRUE(WriteRegDWord(store, kPath, 3));
    EXPECT_FALSE(store.SaveFailure());
    // The value on disk is 3, from the successful save, not 2 from the failed one.
    EXPECT_EQ(ReadRegDWord(RegistryStore(file), kPath), 3u);
  }
}

TEST(RegistryStoreTest, UnwritableFolderFailsTheWriteAndKeepsTheValueInMemory) {
  TempFolder folder;
  // A regular file stands where the folder of the settings file would have to be created, so the
  // save cannot succeed.
  WriteFile(folder / "blocked", "a file where the folder should be");
  RegistryStore store(folder / "blocked" / "settings.reg");
  EXPECT_FALSE(WriteRegDWord(store, kPath, 3));
  // The failed write still updates the in-memory tree.
  EXPECT_EQ(ReadRegDWord(store, kPath), 3u);
}

// Raw bytes of each type are written, then every typed reader is tried on every name. A string
// read drops one trailing zero, if there is one: "abc\0" gives "abc", "ab\0\0" gives "ab\0", and
// empty stays empty. Each reader returns nothing for another type. A dword needs exactly 4
// little-endian bytes, so 01 02 00 00 gives 0x0201, which is 513. RegValueExists is true for any
// stored value, whatever its type or size.
TEST(RegValuesTest, ReadsCheckTypeAndSize) {
  TempFolder folder;
  RegistryStore store(folder / "settings.reg");
  const std::string key = "Software\\K\\";
  // The length argument keeps the embedded zero, which a plain literal would cut off.
  ASSERT_TRUE(WriteRegValue(store, key + "Sz", RegType::String, std::string("abc\0", 4)));
  ASSERT_TRUE(WriteRegValue(store, key + "SzEmpty", RegType::String, ""));
  ASSERT_TRUE(WriteRegValue(store, key + "SzNoZero", RegType::String, "abc"));
  ASSERT_TRUE(WriteRegValue(store, key + "SzTwoZeros", RegType::String, std::string("ab\0\0", 4)));
  ASSERT_TRUE(WriteRegValue(store, key + "Expand", RegType::ExpandString, std::string("%TEMP%\0", 7)));
  ASSERT_TRUE(WriteRegValue(store, key + "DWord", RegType::DWord, std::string("\x01\x02\x00\x00", 4)));
  // Passed as a C string, these literals hold 3 and 5 bytes, so each is one byte short of or over
  // a dword.
  ASSERT_TRUE(WriteRegValue(store, key + "DWord3", RegType::DWord, "\x01\x02\x03"));
  ASSERT_TRUE(WriteRegValue(store, key + "DWord5", RegType::DWord, "\x01\x02\x03\x04\x05"));

  const struct {
    std::string name;
    std::optional<std::string> text;
    std::optional<std::string> expand;
    std::optional<std::uint32_t> dword;
  } cases[] = {
      {"Sz", "abc", std::nullopt, std::nullopt},
      {"SzEmpty", "", std::nullopt, std::nullopt},
      {"SzNoZero", "abc", std::nullopt, std::nullopt},
      {"SzTwoZeros", std::string("ab\0", 3), std::nullopt, std::nullopt},
      {"Expand", std::nullopt, "%TEMP%", std::nullopt},
      {"DWord", std::nullopt, std::nullopt, 0x0201u},
      {"DWord3", std::nullopt, std::nullopt, std::nullopt},
      {"DWord5", std::nullopt, std::nullopt, std::nullopt},
      {"Missing", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRegString(store, key + c.name), c.text);
    EXPECT_EQ(ReadRegExpandString(store, key + c.name), c.expand);
    EXPECT_EQ(ReadRegDWord(store, key + c.name), c.dword);
    EXPECT_EQ(RegValueExists(store, key + c.name), c.name != "Missing");
  }
  EXPECT_FALSE(RegValueExists(store, "Software\\Other\\Sz"));
  // The lookup ignores case in both the key and the value name.
  EXPECT_TRUE(RegValueExists(store, "SOFTWARE\\k\\sz"));
}

TEST(RegValuesTest, PathWithoutBackslashFailsAtOnce) {
  TempFolder folder;
  RegistryStore store(folder / "settings.reg");
  // A path with no backslash, or with an empty key before it, fails at once for writes, reads and
  // existence checks.
  EXPECT_FALSE(WriteRegDWord(store, "NoKey", 1));
  EXPECT_FALSE(WriteRegString(store, "\\Name", "x"));
  EXPECT_FALSE(ReadRegDWord(store, "NoKey"));
  EXPECT_FALSE(RegValueExists(store, "NoKey"));
  // No file is created, since no write got as far as a save.
  EXPECT_FALSE(std::filesystem::exists(folder / "settings.reg"));
}

// LastCharPos returns the one-based position of the last match, and 0 when there is none. In
// "a\\b\\c" the last backslash is at zero-based index 3, which gives 4.
TEST(RegValuesTest, LastCharPosIsOneBased) {
  const struct {
    char c;
    const char* text;
    int position;
  } cases[] = {{'\\', "a\\b\\c", 4}, {'\\', "abc", 0}, {'\\', "", 0}, {'a', "a", 1}, {'\\', "ab\\", 3}};
  for (const auto& c : cases) EXPECT_EQ(LastCharPos(c.c, c.text), c.position) << c.text;
}

}  // namespace
}  // namespace zelvo
