/*
 * Tests BuildOutline, which turns a book plan's items and their pages into a bookmark tree of
 * artist, album and text; BuildContents, which gives one contents line per item; and PrintedTitle,
 * which drops a leading track number. pages[i] is the page of plan.Items[i], and the two must be
 * the same length.
 */
#include "core/songbook/book_outline.h"

#include <gtest/gtest.h>

#include "core/songbook/printed_title.h"

namespace zelvo::songbook {
namespace {

BookItem Text(std::string artist, std::string folder, std::string album, std::string title) {
  return {ItemKind::Text, std::move(artist), std::move(folder), std::move(album), std::move(title)};
}

// "title@page" with children in brackets.
std::string Show(const std::vector<OutlineNode>& nodes) {
  std::string out;
  for (const OutlineNode& node : nodes) {
    out += node.Title + "@" + std::to_string(node.Page);
    if (!node.Children.empty()) out += "[" + Show(node.Children) + "]";
    out += ";";
  }
  return out;
}

TEST(BookOutlineTest, GroupsRunsOfArtistAndAlbum) {
  BookPlan plan;
  // A new artist node starts whenever the artist changes between neighbours, so A appears twice;
  // "Same" under folders y and z makes two album nodes; the heading has no outline node of its
  // own.
  plan.Items = {Text("A", "x", "X", "1"), {ItemKind::Heading, "A", "y", "Y", "CD 2"}, Text("A", "y", "Same", "2"),
                Text("A", "z", "Same", "3"), Text("B", "x", "X", "4"), Text("A", "x", "X", "5")};
  const std::vector<int> pages = {3, 4, 4, 6, 7, 9};
  EXPECT_EQ(Show(BuildOutline(plan, pages)),
            "A@3[X@3[1@3;];Same@4[2@4;];Same@6[3@6;];];B@7[X@7[4@7;];];A@9[X@9[5@9;];];");

  const std::vector<ContentsLine> contents = BuildContents(plan, pages);
  ASSERT_EQ(contents.size(), 6u);
  // The heading keeps its own contents line with an empty album.
  EXPECT_TRUE(contents[1].IsHeading);
  EXPECT_EQ(contents[1].Title, "CD 2");
  EXPECT_EQ(contents[1].Album, "");
  EXPECT_EQ(contents[3].Title, "3");
  EXPECT_EQ(contents[3].Album, "Same");
  EXPECT_EQ(contents[3].Page, 6);
}

// Contents and bookmarks name texts without their track numbers; a search's book names the
// performer beside the album, as its texts come from many artists.
TEST(BookOutlineTest, TitlesWithoutTrackNumbersAndSearchesWithPerformers) {
  BookPlan plan;
  plan.Kind = BookKind::Search;
  plan.Items = {Text("A", "x", "X", "07. Song"), Text("B", "y", "Y", "1984"), Text("B", "y", "Y", "2. ")};
  const std::vector<int> pages = {3, 4, 5};
  // "1984" has no ". " after it and "2. " has nothing after it, so both are printed as they stand.
  EXPECT_EQ(Show(BuildOutline(plan, pages)), "A@3[X@3[Song@3;];];B@4[Y@4[1984@4;2. @5;];];");
  const std::vector<ContentsLine> contents = BuildContents(plan, pages);
  ASSERT_EQ(contents.size(), 3u);
  EXPECT_EQ(contents[0].Title, "Song");
  // In a search book the performer and album are joined with a separator byte.
  EXPECT_EQ(contents[0].Album, "A \x97 X");
  plan.Kind = BookKind::Album;
  EXPECT_EQ(BuildContents(plan, pages)[0].Album, "X");
}

TEST(BookOutlineTest, PrintedTitleLeavesOutOnlyALeadingTrackNumber) {
  // Only digits followed by ". " and then further text are dropped.
  const std::pair<std::string, std::string> cases[] = {
      {"01. Song", "Song"},       {"123. Song. Part 2", "Song. Part 2"}, {"Song. 01", "Song. 01"},
      {"01.Song", "01.Song"},     {"01 . Song", "01 . Song"},            {"2. ", "2. "},
      {". Song", ". Song"},       {"", ""}};
  for (const auto& [item, printed] : cases) EXPECT_EQ(PrintedTitle(item), printed) << item;
}

TEST(BookOutlineTest, EmptyBookAndMismatchedPages) {
  BookPlan plan;
  EXPECT_TRUE(BuildOutline(plan, {}).empty());
  plan.Items = {Text("A", "x", "X", "1")};
  // Zero pages for one item make BuildContents throw.
  EXPECT_THROW(BuildContents(plan, {}), std::invalid_argument);
}

}  // namespace
}  // namespace zelvo::songbook
