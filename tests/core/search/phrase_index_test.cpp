// The phrase index: its search gives exactly the scan's rows (the edge cases of the search,
// thousands of phrases drawn from real-sized texts, and absent ones), and an index file that
// is damaged, stale, another library's, or reached through a link or another user's folder
// is never used: the scan answers, and nothing is written through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "bench/russian_verse.h"
#include "core/io/atomic_file.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/search/index/index_store.h"
#include "core/search/index/indexed_search.h"
#include "core/search/index/library_identity.h"
#include "core/search/index/stored_letters.h"
#include "core/search/search_cache.h"
#include "core/search/search_text.h"
#include "core/text/cp1251.h"
#include "search_cases.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace zelvo::search {
namespace {

namespace fs = std::filesystem;
using test::ArchiveEntry;

// The one key that both scrambles the library's texts and is stored in the index; a request with
// another key is left to the scan.
constexpr const char* kKey = "chard";

// Test strings are written in UTF-8 and converted to windows-1251, the encoding the archive and
// the search work in.
std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// An observer that never asks to stop and gathers every row index handed over, keeping the last
// tested count, so an indexed search and a scan can be compared row by row and by progress.
class FoundList : public SearchObserver {
 public:
  bool StopRequested() override { return false; }
  void Progress(std::span<const std::uint32_t> found, std::int64_t tested) override {
    rows.insert(rows.end(), found.begin(), found.end());
    lastTested = tested;
  }
  std::vector<std::uint32_t> rows;
  std::int64_t lastTested = 0;
};

class PhraseIndexTest : public ::testing::Test {
 protected:
  // Build writes into this folder and OpenIndex reads from it, so it must exist before either
  // runs.
  PhraseIndexTest() { fs::create_directory(cache_); }

  void Open(const std::vector<ArchiveEntry>& entries) {
    test::WriteArchive(libraryFile_, entries);
    Reopen();
  }
  // The archive is closed before it is opened again, and the texts and the library are taken
  // afterwards, so both reflect the file as it is now; true asks for the library a phrase search
  // uses.
  void Reopen() {
    archive_.CloseAll();
    ASSERT_TRUE(archive_.OpenArchive(libraryFile_, OpenMode::ReadOnly));
    texts_ = cache_search_.TextsFor(archive_);
    library_ = cache_search_.LibraryFor(archive_, true);
  }

  // What an opened index must agree with: the archive's identity, the key and the number of
  // candidates in the walk. The tests below change one of these and expect the file to be refused.
  IndexExpectation Expected() const {
    return {*LibraryIdentityOf(archive_), kKey, static_cast<std::uint32_t>(library_->Candidates().size())};
  }

  // A smaller segmentTexts splits the same texts into more segments. The tests treat an empty
  // returned path as no index written.
  fs::path Build(std::uint32_t segmentTexts = kSegmentTexts) {
    IndexBuildJob job;
    job.library = library_.get();
    job.texts = texts_.get();
    job.key = kKey;
    job.identity = *LibraryIdentityOf(archive_);
    job.threads = 2;
    job.segmentTexts = segmentTexts;
    return WritePhraseIndex(cache_, job);
  }

  // The reason a file is refused is dropped; a null pointer means the search must fall back to the
  // scan.
  std::unique_ptr<PhraseIndex> OpenIndex() {
    std::string why;
    return OpenPhraseIndex(cache_, Expected(), why);
  }

  // No artist is hidden (one false flag per artist) and one thread runs; a null index gives the
  // plain scan. The outcome's Found count must equal the rows the observer received.
  FoundList Search(const std::string& phrase, bool caseSensitive, const PhraseIndex* index) {
    FoundList found;
    const SearchRequest request{SearchMode::Phrase, phrase, caseSensitive, kKey, 1};
    const SearchOutcome outcome = RunSearchWithIndex(*library_, texts_.get(), request,
                                                     std::vector<bool>(library_->Artists().size(), false), found, index);
    EXPECT_EQ(outcome.Found, static_cast<std::int64_t>(found.rows.size()));
    return found;
  }

  // The index's rows and progress are the scan's.
  void ExpectAsScan(const std::string& phrase, bool caseSensitive, const PhraseIndex& index) {
    // Both runs use the same library and walk, so their rows can be compared in order, and their
    // last progress counts must agree too.
    const FoundList scanned = Search(phrase, caseSensitive, nullptr);
    const FoundList indexed = Search(phrase, caseSensitive, &index);
    EXPECT_EQ(indexed.rows, scanned.rows) << Cp1251ToUtf8(phrase) << (caseSensitive ? " (case)" : "");
    EXPECT_EQ(indexed.lastTested, scanned.lastTested);
  }

  test::TempFolder folder_;
  // The members are built in the order they are declared, so folder_ exists before these paths are
  // made from it.
  const fs::path libraryFile_ = folder_ / "zelvo.dat";
  const fs::path cache_ = folder_ / "cache";
  TPAKFile archive_;
  SearchCache cache_search_;
  std::shared_ptr<const ArchiveMapping> texts_;
  std::shared_ptr<const SearchLibrary> library_;
};

// Takes windows-1251 text, adds a line end and scrambles it with kKey, the form a track's text
// takes in the archive.
std::string Text(std::string_view cp1251) { return ScrambleText(std::string(cp1251) + "\r\n", kKey, false); }

// Reading letters straight from stored bytes must equal decoding, dropping the by-product line and
// joining each line's letter form, for kKey, an empty key, a one-byte key and a line-break key.
TEST(StoredTextLettersTest, AgreesWithDecodingTheLines) {
  std::mt19937 random(34);
  // The explicit length of 8 keeps the leading zero byte, where a plain C string would end.
  const std::string alphabet = W("аБвГдеЁёжЗиЙ ,.-\r\n0") + std::string("\0AbZz\xff\xaa\xa7", 8);
  for (const std::string& key : {std::string(kKey), std::string(), std::string("a"), std::string("\x0d\x0a")}) {
    const StoredTextLetters letters(key);
    std::string form;
    // form is reused across rounds, so Read must replace its contents; text left over from the
    // previous round would make the comparison fail.
    for (int round = 0; round < 500; ++round) {
      std::string text;
      // Lengths run from 0 to 59, so empty texts are tried; every third round stores the text
      // unscrambled.
      const std::size_t length = random() % 60;
      for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
      const std::string stored = round % 3 == 0 ? text : ScrambleText(text, key, false);
      std::string expected;
      for (const std::string& line : DropByProductLine(DecodeScrambledBytes(stored, key))) expected += LettersForm(line, false);
      letters.Read(stored, form);
      EXPECT_EQ(form, expected) << "key " << key.size() << " bytes, round " << round;
    }
  }
}

// Each phrase case of the shared table becomes a library of its own, is indexed and is compared
// with the scan. At least six cases must be answered by the index, so that the comparison is not
// only the scan against itself.
TEST_F(PhraseIndexTest, EveryPhraseCaseOfTheSearchGivesTheScansRows) {
  int indexed = 0;
  for (const test::SearchCase& c : test::SearchCases()) {
    if (c.mode != SearchMode::Phrase) continue;
    SCOPED_TRACE(c.name);
    Open(test::CaseLibrary(c, kKey));
    ASSERT_FALSE(Build().empty());
    const auto index = OpenIndex();
    ASSERT_TRUE(index);
    ExpectAsScan(W(c.query), c.caseSensitive, *index);
    const SearchRequest request{SearchMode::Phrase, W(c.query), c.caseSensitive, kKey, 2};
    if (IndexCandidates(*library_, request, *index)) ++indexed;
  }
  EXPECT_GT(indexed, 5) << "the cases are answered from the index, not all by the scan";
}

// Texts of the size and language of a real library, texts of every byte (so that some
// take the exact decoding's way), in segments small enough to make many.
std::vector<ArchiveEntry> MixedLibrary(std::mt19937& random, std::vector<std::string>& plain) {
  // 300 texts across 13 artists: every tenth text (i of 9, 19, ...) is 400 random bytes instead of
  // verse, and every seventh gets a line of е, ё and Е forms with Latin words. plain keeps the
  // unscrambled texts for drawing phrases.
  std::vector<ArchiveEntry> entries{{"version", "2.1"}};
  for (int i = 0; i < 300; ++i) {
    std::string text = i % 10 == 9 ? std::string() : bench::RussianVerseText("Песня " + std::to_string(i), i);
    if (i % 10 == 9) {
      for (int b = 0; b < 400; ++b) text.push_back(static_cast<char>(random() % 256));
    }
    if (i % 7 == 0) text += W("\r\nЁлка ёжик ЕЛЬ Hello World");
    plain.push_back(text);
    entries.push_back({TrackEntryName(W("Артист ") + std::to_string(i % 13), W("Альбом"), "t" + std::to_string(i)),
                       Text(text)});
  }
  return entries;
}

// The fixed seed makes every run draw the same library and phrases. Segments of 37 texts must give
// the header more than five segments.
TEST_F(PhraseIndexTest, ThousandsOfDrawnAndAbsentPhrasesGiveTheScansRows) {
  std::mt19937 random(20261213);
  std::vector<std::string> plain;
  Open(MixedLibrary(random, plain));
  ASSERT_FALSE(Build(/*segmentTexts=*/37).empty());
  const auto index = OpenIndex();
  ASSERT_TRUE(index);
  ASSERT_GT(index->GetHeader().segmentCount, 5u);
  // Upper-cases a single byte through the same UpperText the search uses.
  const auto upper = [](char c) { return UpperText(std::string(1, c))[0]; };
  int answeredByIndex = 0;
  for (int round = 0; round < 2000; ++round) {
    const std::string& text = plain[random() % plain.size()];
    // Guards the modulo below against a text of length zero.
    if (text.empty()) continue;
    const std::size_t from = random() % text.size();
    // A phrase of 1 to 40 bytes; substr stops at the text's end, so phrases near the end come out
    // shorter.
    std::string phrase = text.substr(from, 1 + random() % 40);
    // Rounds 1 and 3 of every four differ: round 1 changes one byte to a rare letter, round 2
    // upper-cases about a third of the bytes. Even rounds are case-sensitive, so recased phrases
    // are mostly absent.
    if (round % 4 == 1) {  // a letter changed: mostly absent
      phrase[random() % phrase.size()] = W("жщъ")[random() % 3];
    } else if (round % 4 == 2) {  // another case for some letters
      for (char& c : phrase) {
        if (random() % 3 == 0) c = upper(c);
      }
    }
    ExpectAsScan(phrase, round % 2 == 0, *index);
    // Stops at the first failure rather than repeat it for up to 2000 phrases.
    if (HasFailure()) break;
    const SearchRequest request{SearchMode::Phrase, phrase, round % 2 == 0, kKey, 1};
    if (IndexCandidates(*library_, request, *index)) ++answeredByIndex;
  }
  // At least 1301 of the 2000 phrases must have been answered from the index rather than passed to
  // the scan.
  EXPECT_GT(answeredByIndex, 1300) << "most phrases are long enough for the index";
}

// What the scan finds for a phrase that only a sound index answers right.
struct Probe {
  std::string phrase = W("тревожной молодости");
  std::vector<std::uint32_t> expected;
};

// Of the 40 texts, those with i divisible by 3 hold the probe phrase, which makes the 14 rows the
// damage test expects; extra is added to the end of every text.
std::vector<ArchiveEntry> SmallLibrary(std::string_view extra = "") {
  std::vector<ArchiveEntry> entries{{"version", "2.1"}};
  for (int i = 0; i < 40; ++i) {
    std::string text = i % 3 == 0 ? W("Песня о тревожной молодости") : W("Ветер, ветер на всём белом свете");
    entries.push_back({TrackEntryName(W("Артист"), W("Альбом"), "t" + std::to_string(i)), Text(text + std::string(extra))});
  }
  return entries;
}

TEST_F(PhraseIndexTest, DamagedIndexFilesAreNeverUsed) {
  Open(SmallLibrary());
  // Segments of 7 texts split the 40 into several, so damage can land in any of them.
  const fs::path file = Build(7);
  ASSERT_FALSE(file.empty());
  const std::string good = test::ReadFile(file);
  const std::string phrase = W("тревожной молодости");
  const FoundList scanned = Search(phrase, false, nullptr);
  ASSERT_EQ(scanned.rows.size(), 14u);
  ASSERT_TRUE(OpenIndex());

  // Whatever the damage: no index, or one whose answers are the scan's.
  const auto expectNoWrongAnswer = [&](const std::string& bytes, const std::string& what) {
    fs::remove(file);
    test::WriteFile(file, bytes);
    ::chmod(file.c_str(), 0600);
    // A damaged file may still open; if it does, a case-insensitive and a case-sensitive phrase
    // must both give exactly the scan's rows.
    if (const auto index = OpenIndex()) {
      EXPECT_EQ(Search(phrase, false, index.get()).rows, scanned.rows) << what;
      EXPECT_EQ(Search(W("ветер на всём"), true, index.get()).rows, Search(W("ветер на всём"), true, nullptr).rows) << what;
    }
  };
  std::mt19937 random(7);
  std::string noise(good.size(), '\0');
  for (char& c : noise) c = static_cast<char>(random());
  expectNoWrongAnswer(noise, "random bytes");
  // Prefixes grow by 1 plus a seventh of their size: 0, 1, ..., 7, 9, 11, 13, 15, 18, and so on up
  // to the full size.
  for (std::size_t size = 0; size < good.size(); size += 1 + size / 7) expectNoWrongAnswer(good.substr(0, size), "cut short");
  for (int round = 0; round < 300; ++round) {
    std::string flipped = good;
    // The xor operand is 1 to 255, never 0, so the chosen byte always changes.
    flipped[random() % flipped.size()] ^= static_cast<char>(1 + random() % 255);
    expectNoWrongAnswer(flipped, "one byte changed");
  }
  fs::remove(file);
  test::WriteFile(file, noise);
  // Random bytes must be refused outright, not merely give the right answers.
  EXPECT_FALSE(OpenIndex()) << "random bytes are refused at once";
}

TEST_F(PhraseIndexTest, AnIndexOfAnotherLibraryOrAnEarlierStateIsNotUsed) {
  Open(SmallLibrary());
  const fs::path first = Build();
  const std::string firstBytes = test::ReadFile(first);

  // The same library changed in place: same size and modification time, other bytes.
  struct stat before {};
  ASSERT_EQ(::stat(libraryFile_.c_str(), &before), 0);
  std::string bytes = test::ReadFile(libraryFile_);
  // Replacing the text with one of equal size leaves the archive's size unchanged; the scrambled
  // bytes are found because Text scrambles each text the same way from its start.
  const std::string from = Text(W("Песня о тревожной молодости"));
  const std::string to = Text(W("Песня о тревожной малодости"));
  ASSERT_EQ(from.size(), to.size());
  bytes.replace(bytes.find(from), from.size(), to);
  {
    // The bytes are written in place and the old access and change times are put back, so the
    // refusal below cannot come from the file's size or time.
    const int fd = ::open(libraryFile_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  }
  Reopen();
  EXPECT_FALSE(OpenIndex()) << "the changed library has no index yet";
  // Its earlier index put under the new name is refused by its header.
  const fs::path renamed = cache_ / PhraseIndexFileName(*LibraryIdentityOf(archive_));
  test::WriteFile(renamed, firstBytes);
  EXPECT_FALSE(OpenIndex());
  // So is another library's index.
  fs::remove(renamed);
  // A copy of the archive has its own identity; an index left under that identity's name is not
  // the current archive's.
  fs::copy_file(libraryFile_, folder_ / "other.dat");
  TPAKFile other;
  ASSERT_TRUE(other.OpenArchive(folder_ / "other.dat", OpenMode::ReadOnly));
  test::WriteFile(cache_ / PhraseIndexFileName(*LibraryIdentityOf(other)), firstBytes);
  EXPECT_FALSE(OpenIndex());
  // A new build replaces the earlier state's file.
  const fs::path second = Build();
  EXPECT_TRUE(OpenIndex());
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
}

TEST_F(PhraseIndexTest, LinksAndForeignFoldersAreNeverReadOrWrittenThrough) {
  Open(SmallLibrary());
  const fs::path file = cache_ / PhraseIndexFileName(*LibraryIdentityOf(archive_));
  // A link at the index's name to a good index elsewhere: not read, and replaced by a new
  // file when the index is built, its target untouched.
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  // The index is built and moved away, and a link to that good file is put at the index's name;
  // the link must not be followed when reading.
  fs::rename(Build(), elsewhere / "index.zpi");
  const std::string target = test::ReadFile(elsewhere / "index.zpi");
  fs::create_symlink(elsewhere / "index.zpi", file);
  EXPECT_FALSE(OpenIndex());
  // Building again returns the index's own name and puts a real file there, leaving the link's
  // target byte for byte as it was.
  EXPECT_EQ(Build(), file);
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(test::ReadFile(elsewhere / "index.zpi"), target);
  EXPECT_TRUE(OpenIndex());

  // A cache folder that is a link: no index, no write.
  const fs::path real = folder_ / "real-cache";
  // The cache folder is replaced by a link to the real one; both reading and building are refused,
  // and the folder is restored afterwards.
  fs::rename(cache_, real);
  fs::create_directory_symlink(real, cache_);
  EXPECT_FALSE(OpenIndex());
  EXPECT_THROW(Build(), FileWriteError);
  fs::remove(cache_);
  fs::rename(real, cache_);

  // A folder others may write in: neither.
  fs::permissions(cache_, fs::perms::others_write, fs::perm_options::add);
  EXPECT_FALSE(OpenIndex());
  EXPECT_THROW(Build(), FileWriteError);
  fs::permissions(cache_, fs::perms::others_write, fs::perm_options::remove);
  EXPECT_TRUE(OpenIndex());

  // Giving a file or folder to another user needs root, so the rest runs only as root.
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder and file need root to make";
  // Another user's file, then another user's folder.
  ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
  EXPECT_FALSE(OpenIndex());
  ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
  ASSERT_EQ(::chown(cache_.c_str(), 4242, 4242), 0);
  EXPECT_FALSE(OpenIndex());
  EXPECT_THROW(Build(), FileWriteError);
  ASSERT_EQ(::chown(cache_.c_str(), 0, 0), 0);
}

TEST_F(PhraseIndexTest, AFullDiskLeavesNoIndexAndNoTemporaryFile) {
  Open(SmallLibrary());
  {
    // File sizes are limited to 500 bytes for this scope only, enough for the header and a few
    // lists, so the write fails part way.
    const test::FileSizeLimit full(500);  // the header and a few lists
    EXPECT_THROW(Build(), FileWriteError);
  }
  // A failed write leaves neither the index nor a temporary file in the cache.
  EXPECT_TRUE(fs::is_empty(cache_));
  EXPECT_FALSE(OpenIndex());
  EXPECT_FALSE(Build().empty()) << "room again: the index is written";
  EXPECT_TRUE(OpenIndex());
}

TEST_F(PhraseIndexTest, ShortPhrasesAndOtherKeysAreLeftToTheScan) {
  Open(SmallLibrary());
  Build();
  const auto index = OpenIndex();
  ASSERT_TRUE(index);
  // Phrases with fewer than three letters (two, two among punctuation, none, one) are not answered
  // by the index, yet the scan's rows still come back.
  for (const char* phrase : {"ве", "в-е!", "", "е"}) {
    const SearchRequest request{SearchMode::Phrase, W(phrase), false, kKey, 2};
    EXPECT_FALSE(IndexCandidates(*library_, request, *index)) << phrase;
    ExpectAsScan(W(phrase), false, *index);
  }
  // A request with another key, or a title search, is never answered by the index.
  const SearchRequest otherKey{SearchMode::Phrase, W("ветер"), false, "other", 2};
  EXPECT_FALSE(IndexCandidates(*library_, otherKey, *index));
  const SearchRequest title{SearchMode::Title, W("ветер"), false, kKey, 2};
  EXPECT_FALSE(IndexCandidates(*library_, title, *index));
}

}  // namespace
}  // namespace zelvo::search
