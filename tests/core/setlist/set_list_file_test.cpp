/*
 * Tests that ParseSetListFile turns UTF-8 file bytes into a list name plus artist/album/track
 * texts held in windows-1251, with one problem per rejected line, and that FormatSetListFile
 * writes a list that parses back unchanged. Parse converts each result back to UTF-8 strings so
 * one table of cases can compare name, texts and problems together. Further tests push the parser
 * past its text limit and its limit on problems told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setlist/set_list.h"
#include "core/text/cp1251.h"

namespace zelvo::setlist {
namespace {

// The texts read, each as "Artist|Album|Track" in UTF-8, and the problems as "line:kind".
struct Read {
  std::string name;
  std::vector<std::string> texts;
  std::vector<std::string> problems;
};

// Gives each problem kind the short tag used in the expected strings; "?" is reached only by a
// value outside the listed enumerators.
std::string KindName(LineProblemKind kind) {
  switch (kind) {
    case LineProblemKind::NoName: return "no-name";
    case LineProblemKind::UnknownLine: return "unknown";
    case LineProblemKind::NameTooLong: return "too-long";
    case LineProblemKind::NotCp1251: return "not-cp1251";
    case LineProblemKind::BadCharacter: return "bad-char";
    case LineProblemKind::TooManyTexts: return "too-many";
  }
  return "?";
}

Read Parse(std::string_view bytes) {
  const ParsedSetList parsed = ParseSetListFile(bytes);
  Read read{Cp1251ToUtf8(parsed.List.Name), {}, {}};
  for (const TextRef& text : parsed.List.Texts) {
    read.texts.push_back(Cp1251ToUtf8(text.Artist) + "|" + Cp1251ToUtf8(text.Album) + "|" + Cp1251ToUtf8(text.Track));
  }
  for (const LineProblem& problem : parsed.Problems) {
    read.problems.push_back(std::to_string(problem.Line) + ":" + KindName(problem.Kind));
  }
  return read;
}

TEST(SetListFile, LinesAreReadOrNamedWithTheirReason) {
  // 256 bytes is one past the longest name the cases accept; its substr(1) of 255 bytes is read.
  const std::string longName(256, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    Read expected;
  };
  const Case cases[] = {
      {"plain", "Вечер\nАрия\\Герой\\01. Улица\nКино\\Группа крови\\Звезда\n",
       {"Вечер", {"Ария|Герой|01. Улица", "Кино|Группа крови|Звезда"}, {}}},
      {"byte order mark, CR LF, blanks around names, empty lines, no last line end",
       "\xEF\xBB\xBF Избранное \r\n\r\n Ария \\ Герой\\Улица\r\n\r\nКино\\Альбом\\Звезда",
       {"Избранное", {"Ария|Герой|Улица", "Кино|Альбом|Звезда"}, {}}},
      {"a list's name may hold a slash and a backslash", "AC/DC и др\\прочие\n", {"AC/DC и др\\прочие", {}, {}}},
      {"empty file", "", {"", {}, {"1:no-name"}}},
      {"empty first line", "\nА\\Б\\В\n", {"", {"А|Б|В"}, {"1:no-name"}}},
      {"two names, four names, an empty name, a comment",
       "Л\nА\\Б\nА\\Б\\В\\Г\nА\\\\В\n# заметка\nА\\Б\\В\n",
       {"Л", {"А|Б|В"}, {"2:unknown", "3:unknown", "4:unknown", "5:unknown"}}},
      {"a name longer than 255 bytes; 255 is taken", "Л\nА\\Б\\" + longName + "\nА\\Б\\" + longName.substr(1) + "\n",
       {"Л", {"А|Б|" + longName.substr(1)}, {"2:too-long"}}},
      {"a character windows-1251 lacks, bytes that are no UTF-8", "Л\nА\\Б\\日本\nА\\Б\\\xFF\xFE\n",
       {"Л", {}, {"2:not-cp1251", "3:not-cp1251"}}},
      {"a slash or a control character in a library name", "Л\nА/Я\\Б\\В\nА\\Б\\В\x01\n",
       {"Л", {}, {"2:bad-char", "3:bad-char"}}},
      {"a name not in windows-1251", "日本\nА\\Б\\В\n", {"", {"А|Б|В"}, {"1:not-cp1251"}}},
  };
  for (const Case& c : cases) {
    // The what label is streamed after each check so a failure names its case.
    const Read read = Parse(c.bytes);
    EXPECT_EQ(read.name, c.expected.name) << c.what;
    EXPECT_EQ(read.texts, c.expected.texts) << c.what;
    EXPECT_EQ(read.problems, c.expected.problems) << c.what;
  }
}

// One name line plus 100000 text lines, far past kMaxTexts.
TEST(SetListFile, AHundredThousandLinesStopAtTheLimitAndTellIt) {
  std::string bytes = "Много\n";
  for (int line = 0; line < 100000; ++line) bytes += "Артист\\Альбом\\Текст " + std::to_string(line) + "\n";
  const ParsedSetList parsed = ParseSetListFile(bytes);
  EXPECT_EQ(parsed.List.Texts.size(), kMaxTexts);
  ASSERT_EQ(parsed.ProblemCount, 1u);
  EXPECT_EQ(parsed.Problems[0].Line, kMaxTexts + 2);
  EXPECT_EQ(parsed.Problems[0].Kind, LineProblemKind::TooManyTexts);
}

TEST(SetListFile, ManyBadLinesAreCountedAndTheFirstOnesTold) {
  std::string bytes = "Л\n";
  // Each line lacks backslashes, so all 500 are unknown lines.
  for (int line = 0; line < 500; ++line) bytes += "мусор\n";
  const ParsedSetList parsed = ParseSetListFile(bytes);
  EXPECT_EQ(parsed.ProblemCount, 500u);
  // Every bad line is counted, but only the first kMaxProblemsTold are kept with their line.
  EXPECT_EQ(parsed.Problems.size(), kMaxProblemsTold);
}

TEST(SetListFile, WrittenFileReadsBackTheSameList) {
  // The name holds a slash, which list names allow; "X" is ASCII and needs no conversion.
  SetList list{Utf8ToCp1251("Вечер / 2"), {{Utf8ToCp1251("Ария"), Utf8ToCp1251("Герой"), Utf8ToCp1251("01. Улица")},
                                            {Utf8ToCp1251("Кино"), "X", Utf8ToCp1251("Ёлка")}}};
  const std::string file = FormatSetListFile(list);
  // In memory the names are windows-1251, yet the written file compares equal to UTF-8 literals,
  // so writing converts back; each text ends with a line end and no byte order mark is written.
  EXPECT_EQ(file, "Вечер / 2\nАрия\\Герой\\01. Улица\nКино\\X\\Ёлка\n");
  const ParsedSetList read = ParseSetListFile(file);
  EXPECT_EQ(read.ProblemCount, 0u);
  EXPECT_EQ(read.List.Name, list.Name);
  EXPECT_EQ(read.List.Texts, list.Texts);
}

}  // namespace
}  // namespace zelvo::setlist
