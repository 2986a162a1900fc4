/*
 * Tests that open a library file from a folder and fill the application state from it.
 * OpenLibraryArchive checks that the file exists, then its magic, then its "version" entry. It
 * turns each failure into a status and an exact Russian message that ends with kCannotStart, and
 * leaves archive_ open only when the status is Opened. LoadLibraryTotals then reads the three
 * totals from the "score" entry. OpenLibrary runs both steps on an AppState, so its tests check
 * the state rather than the archive.
 */
#include "core/library/catalogue/library_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "library_files.h"

namespace zelvo {
namespace {

using Entries = std::vector<test::ArchiveEntry>;

// Suffix for every failure message here. It starts with CR LF, so it always follows the reason on
// a new line.
constexpr const char* kCannotStart = "\r\nПрограмма не может быть запущена.";

// One row of the parameterised table below. Its name becomes the test's name, and status and
// message are compared exactly.
struct OpenCase {
  const char* name;
  std::string fileBytes;  // empty: no file at all
  LibraryOpenStatus status;
  std::string message;  // exact, UTF-8; empty when opened
};

// A valid archive in which only the raw bytes of the "version" entry vary. The score and text
// entries stay fixed, so each row's outcome depends on the version alone.
std::string Library(std::string_view version) {
  return test::EncodeArchive({E("score", "1\r\n2\r\n3\r\n"), {"version", std::string(version)}, E("Text/A/B/t.zelvo")});
}

// Pads the magic with NUL bytes to 16 bytes and sets byte 8 to 16. For example, "PACZ" gives P A C
// Z, four NULs, the byte 16, then seven NULs.
std::string Header(std::string_view magic) {
  std::string header(magic);
  header.resize(16, '\0');
  header[8] = 16;
  return header;
}

// Shared by the three rows whose version entry is present but does not match.
const std::string kWrongVersion = std::string("Версия файла 'zelvo.dat' не совпадает с версией программы") + kCannotStart;

// Only the first line of the version counts: "2.1\r\nbuilt 2009" still opens. "2.10", a trailing
// blank and an empty value are all WrongVersion, while a missing entry is its own status,
// NoVersion. MagicNotRecognised replaces the first six bytes of a valid archive with "ZELVOX".
const OpenCase kOpenCases[] = {
    {"Opens", Library("2.1\r\n"), LibraryOpenStatus::Opened, ""},
    {"VersionWithoutLineBreakAndMoreLines", Library("2.1\r\nbuilt 2009"), LibraryOpenStatus::Opened, ""},
    {"MissingFile", "", LibraryOpenStatus::MissingFile,
     std::string("Отсутствует файл 'zelvo.dat'!") + kCannotStart},
    {"MagicNotRecognised", "ZELVOX" + Library("2.1").substr(6), LibraryOpenStatus::NotRecognised,
     std::string("Файл 'zelvo.dat' поврежден или не верный формат файла.") + kCannotStart},
    {"Version210", Library("2.10\r\n"), LibraryOpenStatus::WrongVersion, kWrongVersion},
    {"VersionWithBlank", Library("2.1 \r\n"), LibraryOpenStatus::WrongVersion, kWrongVersion},
    {"EmptyVersion", Library(""), LibraryOpenStatus::WrongVersion, kWrongVersion},
    {"NoVersion", test::EncodeArchive({E("Text/A/B/t.zelvo")}), LibraryOpenStatus::NoVersion,
     std::string("В файле 'zelvo.dat' нет записи о версии.") + kCannotStart},
};

// Serves both the parameterised test and the plain TEST_F cases below, which never call GetParam.
class OpenLibraryArchiveTest : public LibraryFilesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenLibraryArchiveTest, ChecksFileMagicAndVersion) {
  const OpenCase& c = GetParam();
  // An empty fileBytes writes nothing, so the MissingFile row finds no file in dir_.
  if (!c.fileBytes.empty()) WriteFile("zelvo.dat", c.fileBytes);
  const LibraryOpenResult result = OpenLibraryArchive(archive_, dir_, "zelvo.dat");
  EXPECT_EQ(result.Status, c.status);
  EXPECT_EQ(result.Message, c.message);
  // The archive must be open exactly when the status is Opened. Any failure has to leave it
  // closed.
  EXPECT_EQ(archive_.IsOpen(), c.status == LibraryOpenStatus::Opened);
}

// Each row's name becomes the test's suffix, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, OpenLibraryArchiveTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Errors the archive raises become a message that names the file, in Russian, with the
// error beside it for the window to give the reason; the archive is closed.
TEST_F(OpenLibraryArchiveTest, ArchiveErrorsBecomeAMessage) {
  // Each input makes the archive raise a different kind of error, but all of them must produce the
  // same CannotOpen message.
  const std::pair<std::string, ArchiveError::Kind> damaged[] = {
      {Header("PACZ"), ArchiveError::Kind::Compressed},
      {"ZELVO", ArchiveError::Kind::Damaged},  // shorter than a header
      {Header("ZELVO").substr(0, 8) + std::string("\x10\0\0\0\x80\0\0\0", 8), ArchiveError::Kind::Damaged},  // directory past the end
  };
  // The same archive_ is reused on each pass. Every pass overwrites zelvo.dat and relies on the
  // failure before it having left the archive closed.
  for (const auto& [bytes, kind] : damaged) {
    WriteFile("zelvo.dat", bytes);
    const LibraryOpenResult result = OpenLibraryArchive(archive_, dir_, "zelvo.dat");
    EXPECT_EQ(result.Status, LibraryOpenStatus::CannotOpen);
    EXPECT_EQ(result.Message, std::string("Не удается открыть файл 'zelvo.dat': он поврежден, сжат или занят другой "
                                          "программой.") + kCannotStart);
    ASSERT_TRUE(result.Cause.has_value());
    // Streaming what() shows the archive's own reason when the kind differs.
    EXPECT_EQ(result.Cause->GetKind(), kind) << result.Cause->what();
    EXPECT_FALSE(archive_.IsOpen());
  }
  // CannotOpenMessage puts the given reason after the colon, then a period, then kCannotStart.
  EXPECT_EQ(CannotOpenMessage("zelvo.dat", "файл занят другой программой"),
            std::string("Не удается открыть файл 'zelvo.dat': файл занят другой программой.") + kCannotStart);
}

// Holds an exclusive lock as another writer would. OpenLibraryArchive must return CannotOpen with
// the kind InUse while the lock is held, instead of opening.
TEST_F(OpenLibraryArchiveTest, ArchiveLockedByAnotherWriterBecomesAMessage) {
  const auto path = WriteFile("zelvo.dat", Library("2.1"));
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // LOCK_NB makes the test's own locking fail at once rather than block if the lock were already
  // held.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const LibraryOpenResult result = OpenLibraryArchive(archive_, dir_, "zelvo.dat");
  ::close(fd);
  EXPECT_EQ(result.Status, LibraryOpenStatus::CannotOpen);
  // Only the prefix is checked, because the reason text after it is not fixed here.
  EXPECT_TRUE(result.Message.starts_with("Не удается открыть файл 'zelvo.dat'")) << result.Message;
  ASSERT_TRUE(result.Cause.has_value());
  EXPECT_EQ(result.Cause->GetKind(), ArchiveError::Kind::InUse);
  EXPECT_FALSE(archive_.IsOpen());
}

// A journal beside the library that cannot be played onto it (here a huge one that is no
// journal) stops the opening with a message; both files stay as they are.
TEST_F(OpenLibraryArchiveTest, LeftoverJournalThatDoesNotFitBecomesAMessage) {
  const std::string library = Library("2.1");
  const auto path = WriteFile("zelvo.dat", library);
  // The journal is found next to the library under the library's name plus ".journal".
  const auto journal = WriteFile("zelvo.dat.journal", "");
  // Extends the empty journal to 40 << 30 = 42,949,672,960 bytes of zeros, which cannot be a valid
  // journal.
  ASSERT_EQ(::truncate(journal.c_str(), 40LL << 30), 0);
  const LibraryOpenResult result = OpenLibraryArchive(archive_, dir_, "zelvo.dat");
  EXPECT_EQ(result.Status, LibraryOpenStatus::CannotOpen);
  ASSERT_TRUE(result.Cause.has_value());
  EXPECT_EQ(result.Cause->GetKind(), ArchiveError::Kind::Journal);
  EXPECT_FALSE(archive_.IsOpen());
  // Neither the library nor the journal may be changed or removed by a failed open.
  EXPECT_EQ(test::ReadFile(path), library);
  EXPECT_EQ(std::filesystem::file_size(journal), 40ULL << 30);
}

class LoadLibraryTotalsTest : public LibraryFilesTest {};

TEST_F(LoadLibraryTotalsTest, ReadsNumbersAndKeepsTotalsForUnreadableLines) {
  // The three score lines map to artists, albums and texts in that order. status is the raw third
  // line, "" when there is no third line, and nullopt when the entry is missing.
  struct Case {
    const char* score;  // nullptr: no "score" entry
    std::int32_t artists, albums, texts;
    std::optional<std::string> status;
  };
  // A line that cannot be read leaves its total unchanged. " 4 " reads as 4, 99999999999 does not
  // fit in int32 and keeps 70, and "-2" is taken as is. "3 texts" keeps 700 but is still returned
  // as the status.
  const Case cases[] = {
      {"3\r\n5\r\n12\r\n", 3, 5, 12, "12"},
      {" 4 \r\n99999999999\r\n-2", 4, 70, -2, "-2"},
      {"3\r\nx\r\n", 3, 70, 700, ""},
      {"", 7, 70, 700, ""},
      {"1\r\n2\r\n3 texts\r\n", 1, 2, 700, "3 texts"},
      {nullptr, 7, 70, 700, std::nullopt},
  };
  for (const Case& c : cases) {
    Entries entries = {E("version", "2.1")};
    if (c.score != nullptr) entries.push_back(E("score", c.score));
    // Reopens archive_ with a new archive on each pass.
    Open(entries);
    AppState state;
    // Totals are preset so that a value left untouched shows up as 7, 70 or 700.
    state.ArtistsTotal = 7;
    state.AlbumsTotal = 70;
    state.TextsTotal = 700;
    EXPECT_EQ(LoadLibraryTotals(archive_, state), c.status) << (c.score ? c.score : "none");
    EXPECT_EQ(state.ArtistsTotal, c.artists) << (c.score ? c.score : "none");
    EXPECT_EQ(state.AlbumsTotal, c.albums) << (c.score ? c.score : "none");
    EXPECT_EQ(state.TextsTotal, c.texts) << (c.score ? c.score : "none");
  }
}

class OpenLibraryTest : public LibraryFilesTest {};

// The file is found by ProgramInfo.Path plus DataFileName. Hiding "QUEEN" removes "Queen" from
// ArtistChain, so only Abba remains, with its two texts. The score still gives TextsTotal 3.
TEST_F(OpenLibraryTest, FillsStateWhenOpened) {
  WriteFile("zelvo.dat", test::EncodeArchive({E("version", "2.1"), E("score", "2\r\n2\r\n3\r\n"),
                                              E("Text/Abba/Gold/a.zelvo"), E("Text/Abba/Gold/b.zelvo"),
                                              E("Text/Queen/Jazz/c.zelvo")}));
  AppState state;
  state.ProgramInfo.Path = dir_.string() + "/";
  state.DataFileName = "zelvo.dat";
  state.HiddenArtists.Add("QUEEN");
  const OpenLibraryResult result = OpenLibrary(state);
  ASSERT_TRUE(result.Opened()) << result.Message;
  EXPECT_TRUE(state.LibraryOpen);
  EXPECT_EQ(result.TextsStatus, "3");
  EXPECT_EQ(state.TextsTotal, 3);
  ASSERT_EQ(state.ArtistChain.size(), 1u);
  EXPECT_EQ(state.ArtistChain[0].Artist, "Abba");
  EXPECT_EQ(state.ArtistChain[0].Count, "2");
}

// LibraryOpen is preset to true, so the test proves that a version mismatch clears it and leaves
// no chain and no open PakFile.
TEST_F(OpenLibraryTest, LeavesLibraryClosedOnFailure) {
  WriteFile("zelvo.dat", Library("2.0"));
  AppState state;
  state.LibraryOpen = true;
  state.ProgramInfo.Path = dir_.string() + "/";
  state.DataFileName = "zelvo.dat";
  const OpenLibraryResult result = OpenLibrary(state);
  EXPECT_EQ(result.Status, LibraryOpenStatus::WrongVersion);
  EXPECT_FALSE(state.LibraryOpen);
  EXPECT_TRUE(state.ArtistChain.empty());
  EXPECT_FALSE(state.PakFile.IsOpen());
}

// A library the user named, as -library[...] or the File menu gives it: its own name opens it,
// also outside windows-1251, and the messages name it.
TEST_F(OpenLibraryTest, LibraryFileIsOpenedByItsOwnName) {
  // Setting LibraryFile replaces Path plus DataFileName. One name is Cyrillic and one uses a
  // character outside windows-1251, and both must open.
  for (const char* name : {"Мои песни.dat", "歌.dat"}) {
    SCOPED_TRACE(name);
    WriteFile(name, Library("2.1\r\n"));
    AppState state;
    state.LibraryFile = dir_ / name;
    const OpenLibraryResult result = OpenLibrary(state);
    EXPECT_TRUE(result.Opened()) << result.Message;
    EXPECT_TRUE(state.LibraryOpen);
  }
  AppState state;
  state.LibraryFile = dir_ / "Нет такой.dat";
  // The missing-file message quotes the name exactly as it was given.
  EXPECT_EQ(OpenLibrary(state).Message, std::string("Отсутствует файл 'Нет такой.dat'!") + kCannotStart);
}

}  // namespace
}  // namespace zelvo
