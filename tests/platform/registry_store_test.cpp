#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/registry/reg_values.h"
#include "test_support.h"

namespace zelvo {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

constexpr const char* kPath = "Software\\Vantrel\\Zelvo v2.1\\Font\\FontSize";

TEST(RegistryStoreTest, ValuesWrittenByOneStoreAreReadByTheNext) {
  TempFolder folder;
  const auto file = folder / "config/settings.reg";  // the folder is made on the first save
  {
    RegistryStore store(file);
    EXPECT_TRUE(WriteRegDWord(store, kPath, 14));
    EXPECT_TRUE(WriteRegString(store, "Software\\Vantrel\\Zelvo v2.1\\Chosen", "\xC0\xE1"));
  }
  RegistryStore again(file);
  EXPECT_FALSE(again.Damaged());
  EXPECT_EQ(ReadRegDWord(again, kPath), 14u);
  EXPECT_EQ(ReadRegString(again, "Software\\Vantrel\\Zelvo v2.1\\Chosen"), "\xC0\xE1");
}

TEST(RegistryStoreTest, BatchWritesTheFileOnceAtItsEnd) {
  TempFolder folder;
  const auto file = folder / "settings.reg";
  RegistryStore store(file);
  {
    const RegistryStore::Batch batch(store);
    EXPECT_TRUE(WriteRegDWord(store, kPath, 1));
    EXPECT_TRUE(WriteRegDWord(store, "Software\\Vantrel\\Zelvo v2.1\\Up", 1));
    EXPECT_FALSE(std::filesystem::exists(file));
  }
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
  const int old = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(old, 0);
  ASSERT_TRUE(WriteRegDWord(store, kPath, 2));
  std::string seen(before.size() + 10, '\0');
  seen.resize(static_cast<size_t>(::pread(old, seen.data(), seen.size(), 0)));
  ::close(old);
  EXPECT_EQ(seen, before);
  EXPECT_NE(ReadFile(file), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

// A broken file costs nothing the user wrote: what can be read is kept, the rest counts as
// missing, the original goes aside as .bak, and the next save writes a sound file.
TEST(RegistryStoreTest, DamagedFileIsKeptAsBackupAndReplacedBySoundOne) {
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
    EXPECT_EQ(ReadRegDWord(store, kPath).has_value(), c.fontSizeRead);
    EXPECT_FALSE(ReadRegString(store, "Software\\Vantrel\\Zelvo v2.1\\Font\\FontName"));
    ASSERT_TRUE(WriteRegDWord(store, "Software\\Vantrel\\Zelvo v2.1\\Up", 1));
    EXPECT_EQ(ReadFile(folder / "settings.reg.bak"), c.text);
    EXPECT_FALSE(store.Damaged());
    const RegistryStore reread(file);
    EXPECT_FALSE(reread.Damaged());
    EXPECT_EQ(ReadRegDWord(reread, "Software\\Vantrel\\Zelvo v2.1\\Up"), 1u);
    EXPECT_EQ(ReadRegDWord(reread, kPath).has_value(), c.fontSizeRead);
  }
}

TEST(RegistryStoreTest, UnwritableFolderFailsTheWriteAndKeepsTheValueInMemory) {
  TempFolder folder;
  WriteFile(folder / "blocked", "a file where the folder should be");
  RegistryStore store(folder / "blocked" / "settings.reg");
  EXPECT_FALSE(WriteRegDWord(store, kPath, 3));
  EXPECT_EQ(ReadRegDWord(store, kPath), 3u);
}

TEST(RegValuesTest, ReadsCheckTypeAndSize) {
  TempFolder folder;
  RegistryStore store(folder / "settings.reg");
  const std::string key = "Software\\K\\";
  ASSERT_TRUE(WriteRegValue(store, key + "Sz", RegType::String, std::string("abc\0", 4)));
  ASSERT_TRUE(WriteRegValue(store, key + "SzEmpty", RegType::String, ""));
  ASSERT_TRUE(WriteRegValue(store, key + "SzNoZero", RegType::String, "abc"));
  ASSERT_TRUE(WriteRegValue(store, key + "SzTwoZeros", RegType::String, std::string("ab\0\0", 4)));
  ASSERT_TRUE(WriteRegValue(store, key + "Expand", RegType::ExpandString, std::string("%TEMP%\0", 7)));
  ASSERT_TRUE(WriteRegValue(store, key + "DWord", RegType::DWord, std::string("\x01\x02\x00\x00", 4)));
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
  EXPECT_TRUE(RegValueExists(store, "SOFTWARE\\k\\sz"));
}

TEST(RegValuesTest, PathWithoutBackslashFailsAtOnce) {
  TempFolder folder;
  RegistryStore store(folder / "settings.reg");
  EXPECT_FALSE(WriteRegDWord(store, "NoKey", 1));
  EXPECT_FALSE(WriteRegString(store, "\\Name", "x"));
  EXPECT_FALSE(ReadRegDWord(store, "NoKey"));
  EXPECT_FALSE(RegValueExists(store, "NoKey"));
  EXPECT_FALSE(std::filesystem::exists(folder / "settings.reg"));
}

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
