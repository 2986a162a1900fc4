/*
 * Checks plain text export: lines stay in order, only the exact lowercase markers are dropped, and
 * every kept line ends with CR LF. An uppercase or indented marker stays as text, and an empty
 * track gives an empty string.
 */
#include "core/pages/plain_text.h"

#include <gtest/gtest.h>

#include "page_test_support.h"

namespace zelvo {
namespace {

using testing_support::Cp;

TEST(PlainTextTest, KeepsEveryLineButTheMarkers) {
  const Lines track = {"[title]", Cp("Песня"), "[/title]", "[info]", Cp("Слова: А"), "[/info]", "", Cp("Куплет"),
                       "[pr]", Cp("Припев"), "[/pr]", "", "[PR]", " [pr]"};
  EXPECT_EQ(BuildTrackPlainText(track),
            Cp("Песня\r\nСлова: А\r\n\r\nКуплет\r\nПрипев\r\n\r\n[PR]\r\n [pr]\r\n"));
}

TEST(PlainTextTest, KeepsTheLineAfterInformationEvenWhenItIsAVerse) {
  EXPECT_EQ(BuildTrackPlainText({"[info]", "I", "[/info]", "Verse"}), "I\r\nVerse\r\n");
  EXPECT_EQ(BuildTrackPlainText({}), "");
}

}  // namespace
}  // namespace zelvo
