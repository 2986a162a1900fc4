/*
 * Tests stepping through a set list and the reading history. NextReadable moves from an index in a
 * direction over flags marking which texts are present, TextsInLibrary builds those flags from an
 * opened library, and PlaceOf and NamesInLibrary match texts whatever their letter case.
 * ReadingHistory is checked as a browser-like back and forward path with a capped, duplicate-free
 * list of recent texts, and the string form of a recent text is checked to round-trip.
 */
#include "core/setlist/set_list_walk.h"

#include <gtest/gtest.h>

#include "core/setlist/reading_history.h"
#include "library_files.h"

namespace zelvo::setlist {
namespace {

TEST(SetListWalk, StepsPassOverMissingTextsAndStopAtTheEnds) {
  // Only indices 1, 4 and 5 are present.
  const std::vector<bool> present{false, true, false, false, true, true, false};
  struct Case {
    std::size_t from;
    int direction;
    std::optional<std::size_t> to;
  };
  // The start index is never returned; from 3 backward skips 2 to reach 1, and nothing present
  // beyond an end gives nullopt.
  const Case cases[] = {{0, 1, 1}, {1, 1, 4}, {4, 1, 5}, {5, 1, std::nullopt}, {6, 1, std::nullopt},
                        {5, -1, 4}, {4, -1, 1}, {1, -1, std::nullopt}, {3, -1, 1}, {0, -1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(NextReadable(present, c.from, c.direction), c.to) << c.from << " " << c.direction;
  // Empty flags give nullopt rather than an out-of-range read.
  EXPECT_EQ(NextReadable({}, 0, 1), std::nullopt);
}

class SetListLibraryTest : public LibraryFilesTest {};

// A list names texts, not places in one library: a text an update removes keeps its line
// and is passed over; when a later update brings it back (under any letter case) it is
// read again.
TEST_F(SetListLibraryTest, ATextRemovedAndBroughtBackByUpdatesIsKeptAndReadAgain) {
  const SetList list{W("Вечер"), {{W("Ария"), W("Герой"), W("Улица")},
                                  {W("Кино"), W("Звезда"), W("Солнце")},
                                  {W("Ария"), W("Герой"), W("Осень")}}};
  // Each Open stands for a library update with the listed files, whose path parts give artist,
  // album and track.
  Open({E("Text/Ария/Герой/Улица.zelvo", "a"), E("Text/Кино/Звезда/Солнце.zelvo", "b"),
        E("Text/Ария/Герой/Осень.zelvo", "c")});
  EXPECT_EQ(TextsInLibrary(archive_, list), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(NextReadable(TextsInLibrary(archive_, list), 0, 1), 1u);

  Open({E("Text/Ария/Герой/Улица.zelvo", "a"), E("Text/Ария/Герой/Осень.zelvo", "c")});
  EXPECT_EQ(TextsInLibrary(archive_, list), (std::vector<bool>{true, false, true}));
  // With the Кино text gone, the step from 0 passes over index 1 to 2.
  EXPECT_EQ(NextReadable(TextsInLibrary(archive_, list), 0, 1), 2u);

  Open({E("Text/Ария/Герой/Улица.zelvo", "a"), E("Text/КИНО/звезда/СОЛНЦЕ.zelvo", "b2"),
        E("Text/Ария/Герой/Осень.zelvo", "c")});
  EXPECT_EQ(TextsInLibrary(archive_, list), (std::vector<bool>{true, true, true}));
  // The list's text is found at index 1 though every name differs in case.
  EXPECT_EQ(PlaceOf(list, {W("кино"), W("ЗВЕЗДА"), W("солнце")}), 1u);
  // The names come back spelled as the library has them, not as the list does.
  EXPECT_EQ(NamesInLibrary(archive_, list.Texts[1]), (TextRef{W("КИНО"), W("звезда"), W("СОЛНЦЕ")}));
}

TEST(ReadingHistory, GoesBackAndForwardAsABrowserAndKeepsTheLastTexts) {
  const auto text = [](std::string_view track) { return ReadPlace{PlaceKind::Text, {"A", "B", std::string(track)}}; };
  const ReadPlace artist{PlaceKind::ArtistPage, {"A", "", ""}};
  ReadingHistory history;
  EXPECT_FALSE(history.Back());
  history.Visit(text("1"));
  history.Visit(artist);
  history.Visit(text("2"));
  // Visiting the place already shown adds no step, so one Back reaches the artist page.
  history.Visit(text("2"));  // shown again: no new step
  EXPECT_EQ(history.Back(), artist);
  EXPECT_EQ(history.Back(), text("1"));
  EXPECT_FALSE(history.Back());
  EXPECT_EQ(history.Forward(), artist);
  // Visiting after going back drops everything ahead, so Forward has nothing.
  history.Visit(text("3"));  // a new way from here: "2" ahead is dropped
  EXPECT_FALSE(history.Forward());
  EXPECT_EQ(history.Back(), artist);

  // Thirty visits cover tracks 0 to 24, then 0 to 4 again; newest first and each once, that gives
  // 4, 3, 2, 1, 0, then 24 down, so index 19 is 24 minus 14, "10".
  for (int track = 0; track < 30; ++track) history.Visit(text(std::to_string(track % 25)));
  const std::vector<TextRef>& recent = history.RecentTexts();
  ASSERT_EQ(recent.size(), kMaxRecentTexts);
  EXPECT_EQ(recent[0].Track, "4");  // newest first, each once
  EXPECT_EQ(recent[1].Track, "3");
  EXPECT_EQ(recent[19].Track, "10");

  // The value form joins three names with backslashes; two parts, an empty album and four parts
  // are each rejected.
  EXPECT_EQ(RecentTextFromValue(RecentTextValue({"A", "B", "C"})), (TextRef{"A", "B", "C"}));
  EXPECT_FALSE(RecentTextFromValue("A\\B"));
  EXPECT_FALSE(RecentTextFromValue("A\\\\C"));
  EXPECT_FALSE(RecentTextFromValue("A\\B\\C\\D"));
}

}  // namespace
}  // namespace zelvo::setlist
