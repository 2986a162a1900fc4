// The title and phrase searches: the matchers, the fast scan of stored texts, the walk over
// a real archive, hidden artists, stopping, and a library that changes under a search.
#include <gtest/gtest.h>

#include <random>

#include "core/library/archive/archive_mapping.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/search/scrambled_marks.h"
#include "core/search/scrambled_scan.h"
#include "core/search/search_cache.h"
#include "core/search/search_run.h"
#include "core/search/search_text.h"
#include "core/text/cp1251.h"
#include "search_cases.h"
#include "support/archive_bytes.h"
#include "support/temp_folder.h"

namespace zelvo::search {
namespace {

using test::ArchiveEntry;

constexpr const char* kKey = "chard";

std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

struct Row {
  std::string artist, album, track;  // UTF-8
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.artist << " / " << row.album << " / " << row.track; }

// Collects what a search hands over; can stop the search after a number of progress calls.
class Collector : public SearchObserver {
 public:
  explicit Collector(const SearchLibrary& library) : library_(library) {}
  bool StopRequested() override { return stopAfter_ >= 0 && calls_ >= stopAfter_; }
  void Progress(std::span<const std::uint32_t> found, std::int64_t tested) override {
    ++calls_;
    for (const std::uint32_t index : found) {
      const Candidate& c = library_.Candidates()[index];
      rows.push_back({Cp1251ToUtf8(library_.Artists()[c.artist]), Cp1251ToUtf8(library_.Albums()[c.album]),
                      Cp1251ToUtf8(library_.TrackName(c))});
    }
    lastTested = tested;
    if (onProgress) onProgress();
  }
  void StopAfter(int calls) { stopAfter_ = calls; }

  std::vector<Row> rows;
  std::int64_t lastTested = 0;
  std::function<void()> onProgress;

 private:
  const SearchLibrary& library_;
  int calls_ = 0;
  int stopAfter_ = -1;
};

class SearchTest : public ::testing::Test {
 protected:
  TPAKFile& Open(const std::vector<ArchiveEntry>& entries, OpenMode mode = OpenMode::ReadOnly) {
    const auto path = folder_ / "zelvo.dat";
    test::WriteArchive(path, entries);
    archive_.CloseAll();
    EXPECT_TRUE(archive_.OpenArchive(path, mode));
    return archive_;
  }

  // Runs a search the way the program does: through the cache, on the archive's map.
  SearchOutcome Run(SearchMode mode, std::string_view queryUtf8, bool caseSensitive, Collector*& collector,
                    const SortedTextList& hidden = {}, unsigned threads = 2) {
    const auto texts = cache_.TextsFor(archive_);
    library_ = cache_.LibraryFor(archive_, mode == SearchMode::Phrase);
    collector_ = std::make_unique<Collector>(*library_);
    collector = collector_.get();
    if (prepare_) prepare_(*collector);
    const SearchRequest request{mode, W(queryUtf8), caseSensitive, kKey, threads};
    return RunSearch(*library_, texts.get(), request, HiddenArtistFlags(*library_, hidden), *collector);
  }

  std::vector<Row> Rows(SearchMode mode, std::string_view query, bool caseSensitive, const SortedTextList& hidden = {}) {
    Collector* collector = nullptr;
    Run(mode, query, caseSensitive, collector, hidden);
    return collector->rows;
  }

  static std::string Track(std::string_view artist, std::string_view album, std::string_view track) {
    return TrackEntryName(W(artist), W(album), W(track));
  }
  static std::string Text(std::string_view utf8) { return ScrambleText(W(utf8) + "\r\n", kKey, false); }

  test::TempFolder folder_;
  TPAKFile archive_;
  SearchCache cache_;
  std::shared_ptr<const SearchLibrary> library_;
  std::unique_ptr<Collector> collector_;
  std::function<void(Collector&)> prepare_;
};

TEST_F(SearchTest, EdgeCasesOfBothMatchersAndOfTheWalk) {
  for (const test::SearchCase& c : test::SearchCases()) {
    SCOPED_TRACE(c.name);
    std::vector<int> matched;
    for (int i = 0; i < static_cast<int>(c.texts.size()); ++i) {
      const std::string text = W(c.texts[static_cast<std::size_t>(i)]);
      const bool match = c.mode == SearchMode::Title ? TitleMatches(text, W(c.query), c.caseSensitive)
                                                     : PhraseMatches(SplitLines(text), W(c.query), c.caseSensitive);
      if (match) matched.push_back(i);
    }
    EXPECT_EQ(matched, c.hits) << "matcher";

    Open(test::CaseLibrary(c, kKey));
    std::vector<Row> expected;
    for (const int i : c.hits) expected.push_back({test::kCaseArtist, test::kCaseAlbum, test::CaseTrackName(c, i)});
    EXPECT_EQ(Rows(c.mode, c.query, c.caseSensitive), expected) << "search over the archive";
  }
}

// The one-pass scan of stored bytes gives what decoding the lines and testing them gives,
// also for stored line breaks and zeros and for keys that decode bytes into zeros.
TEST(ScrambledTextScannerTest, AgreesWithDecodingTheLines) {
  std::mt19937 random(20261213);
  const std::string alphabet = W("аБвГдеЁёжЗиЙ ,.-\r\n0") + std::string("\0AbZz\xff", 6);
  const std::vector<std::string> keys = {kKey, "", "a", "\x0d\x0a", "keyofmanyletters"};
  int slowPathTexts = 0;
  for (const std::string& key : keys) {
    for (const bool caseSensitive : {false, true}) {
      const ScrambledTextScanner scanner(key, caseSensitive);
      std::string scratch;
      for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t length = random() % 60;
        for (std::size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        const std::string stored = round % 3 == 0 ? text : ScrambleText(text, key, false);
        const Lines lines = DropByProductLine(DecodeScrambledBytes(stored, key));
        std::string form;
        for (const std::string& line : lines) form += LettersForm(line, caseSensitive);
        std::vector<std::string> phrases = {LettersForm(W("дЕе"), caseSensitive), "Z"};
        if (!form.empty()) {
          const std::size_t from = random() % form.size();
          phrases.push_back(form.substr(from, 1 + random() % (form.size() - from)));
        }
        if (stored.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) ++slowPathTexts;
        for (const std::string& phrase : phrases) {
          EXPECT_EQ(scanner.Contains(stored, phrase, scratch), LinesContainForm(lines, phrase, caseSensitive))
              << "key " << key.size() << " bytes, round " << round;
        }
      }
    }
  }
  EXPECT_GT(slowPathTexts, 0);
}

// Texts of a few hundred bytes made of words and separators, phrases taken from them across
// line ends with their case and Ё changed, or made up: the scan agrees with decoding the
// lines, whichever letter it looks for first and wherever the vector steps meet the key.
TEST(ScrambledTextScannerTest, AgreesWithDecodingOnLongerTextsAndPhrasesAcrossLines) {
  std::mt19937 random(31);
  const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  const std::vector<std::string> words = {W("Ёлка"), W("ёж"),   W("ещё"),   W("Любовь"), W("ветер"), W("ТРАМВАЙ"),
                                          W("щука"), W("объём"), W("ЭХО"),  W("е"),      W("Е"),     "Zelvo",
                                          "abc",     W("ъ"),    W("Юг"),    W("её")};
  const std::vector<std::string> separators = {" ", ", ", "\r\n", W(" — "), "-", "...", "1", W("«"), W("» "), "\r\n\r\n"};
  const std::vector<std::string> keys = {kKey, "", "a", "\x0d\x0a", "keyofmanyletters",
                                         "a key longer than one vector step of the scan"};
  const auto recase = [&](std::string phrase) {
    for (char& c : phrase) {
      const auto byte = static_cast<unsigned char>(c);
      const unsigned change = random() % 4;
      if (change == 0 && ((byte >= 0xC0) || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))) {
        c = static_cast<char>(byte ^ 0x20);
      } else if (change == 1 && (byte == 0xE5 || byte == 0xC5)) {
        c = static_cast<char>(random() % 2 ? 0xB8 : 0xA8);  // е and Е as ё and Ё
      }
    }
    return phrase;
  };
  int found = 0;
  int absent = 0;
  for (const std::string& key : keys) {
    for (const bool caseSensitive : {false, true}) {
      const ScrambledTextScanner scanner(key, caseSensitive);
      std::string scratch;
      for (int round = 0; round < 150; ++round) {
        std::vector<std::string> textWords;
        std::string text;
        const std::size_t count = 1 + random() % 80;
        for (std::size_t i = 0; i < count; ++i) {
          textWords.push_back(pick(words));
          text += textWords.back() + pick(separators);
        }
        std::string stored = ScrambleText(text + "\r\n", key, false);
        if (round % 10 == 0) stored.insert(random() % stored.size(), 1, pick({"\r", "\n", std::string(1, '\0')})[0]);
        const Lines lines = DropByProductLine(DecodeScrambledBytes(stored, key));

        std::vector<std::string> phrases = {pick(words), pick(words) + " " + pick(words), W("её"), W("ЕЕЁ"),
                                            recase(W("ъюz"))};
        const std::size_t from = random() % textWords.size();
        std::string run;
        for (std::size_t i = from; i < textWords.size() && i < from + 1 + random() % 4; ++i) {
          run += textWords[i] + pick(separators);
        }
        phrases.push_back(recase(run));
        std::string changed = recase(run);
        changed[random() % changed.size()] = pick(words)[0];
        phrases.push_back(changed);
        for (const std::string& phrase : phrases) {
          const std::string form = LettersForm(phrase, caseSensitive);
          const bool expected = LinesContainForm(lines, form, caseSensitive);
          EXPECT_EQ(scanner.Contains(stored, form, scratch), expected)
              << "key of " << key.size() << " bytes, round " << round << ", phrase " << Cp1251ToUtf8(phrase);
          ++(expected ? found : absent);
        }
      }
    }
  }
  EXPECT_GT(found, 1000);
  EXPECT_GT(absent, 1000);
}

// Each loop of the scan (bytes, SSE2, AVX2 where the processor has them) marks exactly the
// bytes that need a look, with their key rows, whatever the key's length and however the
// text's length falls against the vector width.
TEST(MarkLoopsTest, EveryLoopMarksWhatNeedsALook) {
  std::mt19937 random(64);
  for (const std::size_t keyLength : {1, 2, 5, 31, 32, 33, 63, 64, 65, 100}) {
    std::vector<unsigned char> stream(keyLength + kMarkStreamSlack);
    std::vector<std::uint32_t> wrap(stream.size());
    std::vector<unsigned char> key(keyLength);
    for (unsigned char& byte : key) byte = static_cast<unsigned char>(random());
    for (std::size_t i = 0; i < stream.size(); ++i) {
      stream[i] = key[i % keyLength];
      wrap[i] = static_cast<std::uint32_t>(i % keyLength);
    }
    for (int round = 0; round < 40; ++round) {
      std::string stored(random() % 300, '\0');
      for (char& c : stored) c = static_cast<char>(random() % 50 == 0 ? "\r\n\0"[random() % 3] : 0x20 + random() % 0xE0);
      const MarkQuery query{stream.data(), keyLength, wrap.data(), static_cast<unsigned char>(round % 2 ? 0x20 : 0),
                            static_cast<unsigned char>(0xC0 + random() % 0x40)};
      const auto* bytes = reinterpret_cast<const unsigned char*>(stored.data());
      std::vector<std::pair<std::size_t, std::size_t>> expected;  // position, row
      for (std::size_t at = 0; at < stored.size(); ++at) {
        const std::size_t row = (at + 1) % keyLength;
        const auto decoded = static_cast<unsigned char>(bytes[at] - key[row]);
        if (bytes[at] == 0 || bytes[at] == '\n' || bytes[at] == '\r' || decoded == 0 ||
            (decoded | query.foldMask) == query.target) {
          expected.emplace_back(at, row);
        }
      }
      for (const MarkLoop loop : AvailableMarkLoops()) {
        std::vector<std::pair<std::size_t, std::size_t>> marked;
        for (MarkedRun run{0, 0, 0, 0, 1 % keyLength};;) {
          run = NextMarkedRunBy(loop, bytes, run.end, stored.size(), query, run.rowOfEnd);
          if (run.marks == 0) break;
          for (std::size_t i = 0; i < 64; ++i) {
            if ((run.marks >> i) & 1) marked.emplace_back(run.begin + i, wrap[run.rowOfBegin + i]);
          }
        }
        EXPECT_EQ(marked, expected) << "loop " << static_cast<int>(loop) << ", key of " << keyLength << " bytes";
      }
    }
  }
}

TEST_F(SearchTest, WalksTheFolderListingsInArchiveOrder) {
  // Folders match after UpperText: "B" and "b" are two artists that walk the same albums,
  // and the album spellings "x" and "X" each walk the tracks of both. "list" and "info" are
  // no tracks; "5" and "5.zelvo" are one; deeper folders are skipped.
  Open({{W("version"), "2.1"},
        {Track("B", "x", "1"), Text("один")},
        {Track("A", "y", "2"), Text("два")},
        {W("Text/B/z/3.zelvo"), Text("три")},
        {W("Text/b/X/4.zelvo"), Text("четыре")},
        {W("Text/B/x/list"), "1\r\n4"},
        {W("Text/B/x/info"), "B\r\nx\r\n-\r\nnot_image"},
        {W("Text/A/y/5"), Text("пять")},
        {W("Text/A/y/5.zelvo"), Text("пять")},
        {W("Text/A/y/deeper/6.zelvo"), Text("шесть")},
        {W("Text/A/info"), "страница"}});
  const SearchLibrary library(archive_);
  std::vector<Row> walked;
  for (const Candidate& c : library.Candidates()) {
    walked.push_back({Cp1251ToUtf8(library.Artists()[c.artist]), Cp1251ToUtf8(library.Albums()[c.album]),
                      Cp1251ToUtf8(library.TrackName(c))});
  }
  // The same walk through the folder listings themselves.
  std::vector<Row> listed;
  for (const std::string& artist : ListArchiveDir(archive_, "Text", "dir")) {
    for (const std::string& album : ListArchiveDir(archive_, ArtistFolder(artist), "dir")) {
      for (const std::string& track : ListArchiveDir(archive_, AlbumFolder(artist, album), "file")) {
        listed.push_back({Cp1251ToUtf8(artist), Cp1251ToUtf8(album), Cp1251ToUtf8(track)});
      }
    }
  }
  EXPECT_EQ(walked, listed);
  const std::vector<Row> ofB = {{"B", "x", "1"}, {"B", "x", "4"}, {"B", "z", "3"}, {"B", "X", "1"}, {"B", "X", "4"}};
  std::vector<Row> expected = ofB;
  expected.push_back({"A", "y", "2"});
  expected.push_back({"A", "y", "5"});
  for (Row row : ofB) {
    row.artist = "b";
    expected.push_back(row);
  }
  EXPECT_EQ(walked, expected);
}

TEST_F(SearchTest, HiddenArtistsAreSkippedByAsciiOnlyComparison) {
  Open({{W("version"), "2.1"},
        {Track("ABBA", "Arrival", "Песня"), Text("песня")},
        {Track("АРИЯ", "Герой", "Песня"), Text("песня")},
        {Track("Кино", "Группа крови", "Песня"), Text("песня")}});
  SortedTextList hidden;
  hidden.Add(W("abba"));  // hides ABBA: Latin letters compare without case
  hidden.Add(W("ария"));  // does not hide АРИЯ: Cyrillic letters must match in case
  const std::vector<Row> expected = {{"АРИЯ", "Герой", "Песня"}, {"Кино", "Группа крови", "Песня"}};
  for (const SearchMode mode : {SearchMode::Title, SearchMode::Phrase}) {
    Collector* collector = nullptr;
    const SearchOutcome outcome = Run(mode, "песня", false, collector, hidden);
    EXPECT_EQ(collector->rows, expected);
    EXPECT_EQ(outcome.Tested, 2) << "the hidden artist's tracks do not move the progress";
  }
}

TEST_F(SearchTest, AListedNameWithoutTextEntryIsTestedAndPassedOver) {
  Open({{W("version"), "2.1"},
        {W("Text/A/a/без текста"), "not a text"},
        {Track("A", "a", "с текстом"), Text("слово")}});
  Collector* collector = nullptr;
  const SearchOutcome outcome = Run(SearchMode::Phrase, "слово", false, collector);
  EXPECT_EQ(collector->rows, (std::vector<Row>{{"A", "a", "с текстом"}}));
  EXPECT_EQ(outcome.Tested, 2);
  EXPECT_FALSE(outcome.Stopped);
}

// Enough tracks for many check points, every one a match.
std::vector<ArchiveEntry> ManyTracks(int count) {
  std::vector<ArchiveEntry> entries{{W("version"), "2.1"}};
  for (int i = 0; i < count; ++i) {
    entries.push_back({TrackEntryName(W("Артист"), W("Альбом"), "song" + std::to_string(i)),
                       ScrambleText(W("слово\r\n"), kKey, false)});
  }
  return entries;
}

TEST_F(SearchTest, StoppingKeepsTheRowsFoundBefore) {
  Open(ManyTracks(20000));
  for (const SearchMode mode : {SearchMode::Title, SearchMode::Phrase}) {
    SCOPED_TRACE(mode == SearchMode::Title ? "title" : "phrase");
    prepare_ = [](Collector& collector) { collector.StopAfter(1); };
    Collector* collector = nullptr;
    // One thread: with more, the others may finish every block before the first check point.
    const SearchOutcome outcome = Run(mode, mode == SearchMode::Title ? "SONG" : "слово", false, collector, {}, 1);
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_FALSE(collector->rows.empty());
    EXPECT_LT(collector->rows.size(), 20000u);
    EXPECT_EQ(static_cast<std::int64_t>(collector->rows.size()), outcome.Found);
    EXPECT_EQ(collector->rows.front().track, "song0") << "rows come in walk order";
  }
}

TEST_F(SearchTest, PhraseRowsComeInWalkOrderFromEveryThread) {
  Open(ManyTracks(3000));
  for (const unsigned threads : {1u, 2u, 4u}) {
    Collector* collector = nullptr;
    const SearchOutcome outcome = Run(SearchMode::Phrase, "слово", false, collector, {}, threads);
    ASSERT_EQ(collector->rows.size(), 3000u);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(collector->rows[static_cast<std::size_t>(i)].track, "song" + std::to_string(i));
    EXPECT_EQ(outcome.Tested, 3000);
  }
}

TEST_F(SearchTest, ARemovalUnderARunningSearchStopsItBeforeDataMove) {
  Open(ManyTracks(20000), OpenMode::ReadWrite);
  prepare_ = [this](Collector& collector) {
    collector.onProgress = [this] {
      if (archive_.HasEntry("version")) archive_.DeleteEntry(std::string_view("version"));
    };
  };
  Collector* collector = nullptr;
  const SearchOutcome outcome = Run(SearchMode::Phrase, "слово", false, collector, {}, 1);
  EXPECT_TRUE(outcome.Stopped);
  EXPECT_LT(collector->rows.size(), 20000u);
  // The next search works on the changed archive with a new map and walk.
  prepare_ = nullptr;
  Run(SearchMode::Phrase, "слово", false, collector);
  EXPECT_EQ(collector->rows.size(), 20000u);
}

TEST_F(SearchTest, ClosingTheArchiveRevokesItsMaps) {
  Open(ManyTracks(1));
  const auto mapping = archive_.MapForReading();
  EXPECT_TRUE(static_cast<bool>(ArchiveMapping::Lease(*mapping)));
  archive_.CloseAll();
  EXPECT_FALSE(static_cast<bool>(ArchiveMapping::Lease(*mapping)));
}

// What a walk holds, in UTF-8, with each track's text slot.
std::vector<std::string> WalkOf(const SearchLibrary& library) {
  std::vector<std::string> walk;
  for (std::size_t i = 0; i < library.Candidates().size(); ++i) {
    const Candidate& c = library.Candidates()[i];
    std::string row = Cp1251ToUtf8(library.Artists()[c.artist]) + " / " + Cp1251ToUtf8(library.Albums()[c.album]) +
                      " / " + Cp1251ToUtf8(library.TrackName(c)) + " | " +
                      Cp1251ToUtf8(library.NamePool(false).substr(c.nameOffset, c.nameLength));
    if (library.HasTextSlots()) {
      row += " @" + std::to_string(library.TextSlots()[i].offset) + "+" + std::to_string(library.TextSlots()[i].length);
    }
    walk.push_back(row);
  }
  return walk;
}

// The walk built ahead on a thread of its own is the one built in place, text slots and the
// upper-cased names included, for folders of several spellings too.
TEST_F(SearchTest, TheWalkBuiltAheadIsTheWalkBuiltInPlace) {
  std::vector<ArchiveEntry> entries = ManyTracks(5000);
  for (const ArchiveEntry& entry : std::vector<ArchiveEntry>{{W("Text/b/X/4.zelvo"), Text("четыре")},
                                                             {W("Text/B/x/list"), "1"},
                                                             {W("Text/Артист/альбом/ёж"), Text("ёж")},
                                                             {W("Text/Артист/альбом/ёж.zelvo"), Text("ёж")},
                                                             {W("Text/АРТИСТ/Альбом/Song1.zelvo"), Text("два")}}) {
    entries.push_back(entry);
  }
  Open(entries);
  cache_.BuildAhead(archive_);
  const auto ahead = cache_.LibraryFor(archive_, true);
  SearchLibrary inPlace(archive_);
  inPlace.ResolveTextSlots(archive_);
  EXPECT_EQ(WalkOf(*ahead), WalkOf(inPlace));
  EXPECT_EQ(ahead->NamePool(false), UpperText(ahead->NamePool(true)));
  // Two spellings of the artist, each walking two spellings of the album.
  EXPECT_EQ(Rows(SearchMode::Phrase, "ёж", false).size(), 4u);
}

// A change of the archive stops a walk built ahead of it; the search then walks the archive
// as it is now, whether the change came while the walk was built or after.
TEST_F(SearchTest, AChangeOfTheArchiveGivesTheWalkBuiltAheadUp) {
  Open(ManyTracks(20000), OpenMode::ReadWrite);
  cache_.BuildAhead(archive_);
  archive_.AddEntry(Track("Новый", "Альбом", "свежий"), "", Text("слово"));
  EXPECT_EQ(Rows(SearchMode::Title, "свежий", false).size(), 1u);
  cache_.BuildAhead(archive_);
  cache_.LibraryFor(archive_, true);
  archive_.AddEntry(Track("Новый", "Альбом", "свежий 2"), "", Text("слово"));
  EXPECT_EQ(Rows(SearchMode::Phrase, "слово", false).size(), 20002u);

  // A guarded reading refuses to start, or to go on, once the names may have changed.
  const auto guard = archive_.GuardNameReads();
  EXPECT_NO_THROW(SearchLibrary(archive_, guard.get()));
  archive_.ReloadNames();
  EXPECT_THROW(SearchLibrary(archive_, guard.get()), LibraryChanged);
  // Closing the archive under a walk being built ends it: nothing is read after.
  cache_.BuildAhead(archive_);
  archive_.CloseAll();
}

TEST_F(SearchTest, AnEmptyQuerySearchesNothing) {
  Open(ManyTracks(3));
  for (const SearchMode mode : {SearchMode::Title, SearchMode::Phrase}) {
    Collector* collector = nullptr;
    const SearchOutcome outcome = Run(mode, "", false, collector);
    EXPECT_TRUE(collector->rows.empty());
    EXPECT_EQ(outcome.Tested, 0);
  }
}

}  // namespace
}  // namespace zelvo::search
