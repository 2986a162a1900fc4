/*
 * Tests how book plans are composed from a small archive of song texts, by the artist, album,
 * search-result and single-text compose functions. Each returns a BookPlan whose items, heading
 * and subheading are turned into UTF-8 strings by Describe and compared with expected lists.
 * BookPlanTest builds its archive through the Open and E helpers it inherits, so each test calls
 * Library() or Open() before composing. Hidden builds the list of hidden names that each compose
 * function takes as its second argument. DividerWords is checked on its own.
 */
#include "core/songbook/book_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "library_files.h"

namespace zelvo::songbook {
namespace {

// A book's items as "kind:artist/album folder/album title/title" in UTF-8.
std::vector<std::string> Describe(const BookPlan& plan) {
  // Each field is converted from windows-1251, so expected items can be written in UTF-8; a
  // heading and a text differ only by the "H:" or "T:" prefix.
  std::vector<std::string> out;
  for (const BookItem& item : plan.Items) {
    out.push_back(std::string(item.Kind == ItemKind::Heading ? "H:" : "T:") + Cp1251ToUtf8(item.Artist) + "/" +
                  Cp1251ToUtf8(item.AlbumFolder) + "/" + Cp1251ToUtf8(item.AlbumTitle) + "/" +
                  Cp1251ToUtf8(item.Title));
  }
  return out;
}

// Each name goes through W before it is added; an empty brace list passed instead of this hides
// nothing.
SortedTextList Hidden(std::initializer_list<std::string_view> names) {
  SortedTextList list;
  for (const std::string_view name : names) list.Add(W(name));
  return list;
}

class BookPlanTest : public LibraryFilesTest {
 protected:
  // Two albums of "Ария" (one with a list of two discs and a listed text that is missing),
  // an album of unknown origin, and a second artist.
  const TPAKFile& Library() {
    // The folder named "Неизвестный" and abba/gold have no info file; the late list names a text
    // that is not stored, has a line of dashes only, and ends with a divider that no text follows.
    return Open({
        E("Text/Ария/Неизвестный/Ж.zelvo", "x"),
        E("Text/Ария/late/info", "Ария\r\nПоздний\r\n1999\r\nnot_image\r\n"),
        E("Text/Ария/late/list", "-- Диск 1 --\r\nБ\r\nнет такого\r\n---------\r\n-- Диск 2 --\r\nА\r\n-- пусто --\r\n"),
        E("Text/Ария/late/А.zelvo", "x"),
        E("Text/Ария/late/Б.zelvo", "x"),
        E("Text/Ария/early/info", "Ария\r\nРанний\r\n1985\r\nnot_image\r\n"),
        E("Text/Ария/early/Я.zelvo", "x"),
        E("Text/Ария/early/В.zelvo", "x"),
        E("Text/abba/gold/Мама.zelvo", "x"),
    });
  }
};

TEST_F(BookPlanTest, BooksFollowTheCatalogueOrder) {
  const TPAKFile& archive = Library();
  struct Case {
    const char* name;
    BookPlan plan;
    std::vector<std::string> items;
    std::string heading, subheading;
  };
  // Artist book: early (1985) comes before late (1999), and the folder without info comes last
  // with its folder name as album title. Inside early the texts are in name order (В before Я,
  // though stored the other way). Inside late they follow the list (Б before А), each disc divider
  // becomes a heading, and the missing listed text, the dashes-only line and the trailing divider
  // add no item. Hidden "ABBA" hides "abba", and a hidden or unknown artist still gets its
  // heading.
  const Case cases[] = {
      {"artist: albums by year, unknown last, list order, discs as headings",
       ComposeArtistBook(archive, {}, W("Ария")),
       {"T:Ария/early/Ранний/В", "T:Ария/early/Ранний/Я", "H:Ария/late/Поздний/Диск 1", "T:Ария/late/Поздний/Б",
        "H:Ария/late/Поздний/Диск 2", "T:Ария/late/Поздний/А", "T:Ария/Неизвестный/Неизвестный/Ж"},
       "Ария", ""},
      {"album", ComposeAlbumBook(archive, {}, W("Ария"), "early"),
       {"T:Ария/early/Ранний/В", "T:Ария/early/Ранний/Я"}, "Ранний", "Ария"},
      {"hidden artist, ASCII letters without case", ComposeArtistBook(archive, Hidden({"ABBA"}), "abba"), {}, "abba", ""},
      {"hidden artist's album", ComposeAlbumBook(archive, Hidden({"Ария"}), W("Ария"), "early"), {}, "Ранний", "Ария"},
      {"unknown artist", ComposeArtistBook(archive, {}, "nobody"), {}, "nobody", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(c.plan), c.items);
    EXPECT_EQ(Cp1251ToUtf8(c.plan.Heading), c.heading);
    EXPECT_EQ(Cp1251ToUtf8(c.plan.Subheading), c.subheading);
  }
}

// The abba row is dropped because "Abba" is hidden in other letter case, and the "нет такого" row
// because no such text is stored. The rest keep row order (late before early, unlike the artist
// book), and no disc headings are added.
TEST_F(BookPlanTest, SearchBookKeepsRowOrderWithoutHiddenOrMissingTexts) {
  const TPAKFile& archive = Library();
  const std::vector<tlist> rows = {{"abba", "gold", W("Мама"), ""},
                                   {W("Ария"), "late", W("А"), ""},
                                   {W("Ария"), "late", W("нет такого"), ""},
                                   {W("Ария"), "early", W("В"), ""}};
  const BookPlan plan = ComposeSearchBook(archive, Hidden({"Abba"}), rows, W("мама"));
  EXPECT_EQ(Describe(plan), (std::vector<std::string>{"T:Ария/late/Поздний/А", "T:Ария/early/Ранний/В"}));
  EXPECT_EQ(Cp1251ToUtf8(plan.Heading), "Результаты поиска");
  EXPECT_EQ(Cp1251ToUtf8(plan.Subheading), "мама");
  EXPECT_EQ(plan.TextCount(), 2u);
}

TEST_F(BookPlanTest, SingleTextIsTheTextOrNothing) {
  const TPAKFile& archive = Library();
  EXPECT_EQ(Describe(ComposeSingleText(archive, W("Ария"), "late", W("А"))),
            (std::vector<std::string>{"T:Ария/late/Поздний/А"}));
  // A title listed but not stored gives an empty plan rather than an error.
  EXPECT_TRUE(ComposeSingleText(archive, W("Ария"), "late", W("нет такого")).Items.empty());
}

// Names that differ only in letter case are found alike by name; each stored text must
// still stand in the book once, under the album folder it is stored in.
TEST_F(BookPlanTest, NamesDifferingInCaseKeepTheirOwnTexts) {
  // Four entries whose album folders and titles differ only in case; the file contents 1 to 4 let
  // the test see through ReadEntry which stored entry each item points at.
  const TPAKFile& archive = Open({
      E("Text/A/Альбом/Песня.zelvo", "1"),
      E("Text/A/Альбом/ПЕСНЯ.zelvo", "2"),
      E("Text/A/АЛЬБОМ/Песня.zelvo", "3"),
      E("Text/A/АЛЬБОМ/Другая.zelvo", "4"),
  });
  std::vector<std::string> shown;
  for (const BookItem& item : ComposeArtistBook(archive, {}, "A").Items)
    shown.push_back(Cp1251ToUtf8(item.AlbumFolder) + "/" + Cp1251ToUtf8(item.Title) + "=" + archive.ReadEntry(item.Entry));
  // Sorted because only the set of items is under test here, not their order.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"АЛЬБОМ/Другая=4", "АЛЬБОМ/Песня=3", "Альбом/ПЕСНЯ=2", "Альбом/Песня=1"}));
}

TEST(DividerWordsTest, KeepsTheWordsBetweenTheDashes) {
  // Leading dashes are dropped and trailing dashes and blanks trimmed, while a dash inside the
  // words stays; dashes only, or dashes and whitespace, leave an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"-- CD 1 --", "CD 1"}, {"--Live", "Live"}, {"----------", ""}, {"-- a-b --", "a-b"}, {"--  \t", ""}};
  for (const auto& [line, words] : cases) EXPECT_EQ(DividerWords(line), words) << line;
}

}  // namespace
}  // namespace zelvo::songbook
