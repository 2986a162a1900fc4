#include "core/library/catalogue/artist_filter.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace zelvo {
namespace {

// One catalogue in its sorted order: names beginning with signs sort before the digits,
// the digits before the letters.
std::vector<tlist> Catalogue() {
  const std::pair<const char*, const char*> names[] = {
      {"!!!", "1"},         {"(Hed) P.E.", "2"}, {"[Sign]", "3"},     {"2Pac", "4"},      {"50 Cent", "5"},
      {"ABBA", "6"},        {"Bravo", "7"},      {"the xx", "8"},     {"THE Band", "9"},  {"The Beatles", "10"},
      {"Theory", "11"},     {"Ария", "12"},      {"БИ-2", "13"},      {"бумбокс", "14"},  {"Ёлка", "15"},
      {"ёжик", "16"},       {"Елена", "17"},     {"Яблоко 9", "18"},  {"Ф8", "x"},
  };
  std::vector<tlist> chain;
  for (const auto& [name, count] : names) {
    tlist record;
    record.Artist = Utf8ToCp1251(name);
    record.Count = count;
    chain.push_back(record);
  }
  return chain;
}

struct FilterCase {
  const char* filter;
  std::vector<std::string> names;  // UTF-8, in catalogue order
  std::int64_t texts;
};

class ArtistFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ArtistFilterTest, ListsTheNamesThatBeginWithTheFilter) {
  const std::vector<tlist> chain = Catalogue();
  const ArtistSelection selection = FilterArtists(chain, Utf8ToCp1251(GetParam().filter));
  std::vector<std::string> names;
  for (const std::int32_t row : selection.Rows) names.push_back(Cp1251ToUtf8(chain[row].Artist));
  EXPECT_EQ(names, GetParam().names);
  EXPECT_EQ(selection.Texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ArtistFilterTest,
    ::testing::Values(
        // Every name that begins with a digit, although names with signs sort first.
        FilterCase{"0-9", {"2Pac", "50 Cent"}, 9},
        FilterCase{"",
                   {"!!!", "(Hed) P.E.", "[Sign]", "2Pac", "50 Cent", "ABBA", "Bravo", "the xx", "THE Band",
                    "The Beatles", "Theory", "Ария", "БИ-2", "бумбокс", "Ёлка", "ёжик", "Елена", "Яблоко 9", "Ф8"},
                   171},
        FilterCase{"the", {"the xx", "THE Band", "The Beatles", "Theory"}, 38},
        FilterCase{"THE ", {"the xx", "THE Band", "The Beatles"}, 27},
        FilterCase{"Б", {"БИ-2", "бумбокс"}, 27},
        FilterCase{"бу", {"бумбокс"}, 14},
        // ё and Ё are not letters of the upper-casing: their case matters, and neither is е.
        FilterCase{"Ё", {"Ёлка"}, 15},
        FilterCase{"ё", {"ёжик"}, 16},
        FilterCase{"Е", {"Елена"}, 17},
        FilterCase{"(", {"(Hed) P.E."}, 2},
        FilterCase{"5", {"50 Cent"}, 5},
        FilterCase{"2pac", {"2Pac"}, 4},
        FilterCase{"2Pac and more", {}, 0},
        // A count that is not a number adds nothing.
        FilterCase{"Ф", {"Ф8"}, 0},
        FilterCase{"Z", {}, 0}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace zelvo
