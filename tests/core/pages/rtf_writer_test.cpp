// The RTF is checked by reading it back with unrtf, a reader that shares no code with
// the writer: its HTML output tells the text and the style of every paragraph.
#include "core/pages/rtf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/text/cp1251.h"
#include "page_test_support.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using testing_support::Cp;
using testing_support::TestFont;

// One paragraph as ReadBack rebuilds it from unrtf's HTML.
struct ReadParagraph {
  std::string text;  // windows-1251
  bool bold = false;
  bool italic = false;
  std::string color;  // "#rrggbb" as unrtf writes it, empty when none is open
  std::string size;   // unrtf's size attribute or style value; unrtf writes it only when it changes
};

// Writes the RTF into a fresh temporary folder and returns whatever unrtf prints, with stderr
// discarded. If the pipe cannot be opened the result is empty, which ReadBack reports as a missing
// body.
std::string RunUnrtfHtml(const std::string& rtf) {
  const test::TempFolder folder;
  const std::filesystem::path file = folder / "page.rtf";
  test::WriteFile(file, rtf);
  std::string html;
  // popen runs the command through the shell; the single quotes keep a path with spaces as one
  // argument.
  if (FILE* pipe = ::popen(("unrtf --html '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    // Appends in chunks of up to 4096 bytes until fread returns zero at the end of the output.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) html.append(buffer, n);
    ::pclose(pipe);
  }
  return html;
}

// The windows-1251 byte of a character that unrtf wrote as "&#N;".
char Cp1251Of(char32_t codePoint) {
  // Tries all 256 bytes for the one that maps to the code point; a character with no windows-1251
  // byte fails the test and becomes '?'.
  for (int byte = 0; byte < 256; ++byte)
    if (Cp1251ToCodePoint(static_cast<unsigned char>(byte)) == codePoint) return static_cast<char>(byte);
  ADD_FAILURE() << "no windows-1251 byte for U+" << std::hex << static_cast<unsigned>(codePoint);
  return '?';
}

std::string AttributeValue(const std::string& tag, const std::string& name) {
  const auto at = tag.find(name + "=\"");
  // A missing attribute yields an empty string, which ReadBack treats as not set.
  if (at == std::string::npos) return {};
  const auto begin = at + name.size() + 2;
  // Takes the text between the opening quote and the next quote, so color="#ff0000" gives #ff0000.
  return tag.substr(begin, tag.find('"', begin) - begin);
}

// The paragraphs of unrtf's HTML: each ends at <br>, its style is what the open
// elements say at that point; a paragraph without a size of its own has the one before.
std::vector<ReadParagraph> ReadBack(const std::string& rtf) {
  const std::string html = RunUnrtfHtml(rtf);
  // An empty result from RunUnrtfHtml also ends up here.
  const auto bodyStart = html.find("<body>");
  if (bodyStart == std::string::npos) {
    ADD_FAILURE() << "unrtf gave no HTML body (is unrtf installed?):\n" << html;
    return {};
  }
  std::vector<ReadParagraph> paragraphs;
  std::vector<std::string> open;  // whole start tags, innermost last
  ReadParagraph current;
  // Kept outside current because unrtf writes a size only when it changes, so each paragraph takes
  // the last size seen.
  std::string size;
  // Starts just past the six characters of <body>.
  for (size_t i = bodyStart + 6; i < html.size();) {
    if (html[i] == '<') {
      const auto end = html.find('>', i);
      const std::string tag = html.substr(i + 1, end - i - 1);
      i = end + 1;
      if (tag == "/body") break;
      // At each <br> the style comes from every element still open, outer to inner, so an inner
      // colour or size overrides an outer one. Bold or italic is set if any open element is b or
      // i.
      if (tag == "br") {
        for (const std::string& o : open) {
          current.bold |= o == "b";
          current.italic |= o == "i";
          if (!AttributeValue(o, "color").empty()) current.color = AttributeValue(o, "color");
          if (!AttributeValue(o, "size").empty()) size = AttributeValue(o, "size");
          const auto style = AttributeValue(o, "style");
          // rfind at position 0 is a prefix test; a style of font-size:13pt gives 13pt.
          if (style.rfind("font-size:", 0) == 0) size = style.substr(10);
        }
        current.size = size;
        paragraphs.push_back(current);
        // Text and flags start afresh for the next paragraph, while size carries over in its own
        // variable.
        current = {};
      } else if (tag.front() == '/') {
        const std::string name = tag.substr(1);
        // Closes the innermost open tag whose name, the part before its first space, matches;
        // std::next(o).base() is the forward iterator to that same element.
        for (auto o = open.rbegin(); o != open.rend(); ++o) {
          if (o->substr(0, o->find(' ')) == name) {
            open.erase(std::next(o).base());
            break;
          }
        }
      } else {
        open.push_back(tag);
      }
    } else if (html.compare(i, 2, "&#") == 0) {
      const auto end = html.find(';', i);
      current.text += Cp1251Of(static_cast<char32_t>(std::stoul(html.substr(i + 2, end - i - 2))));
      i = end + 1;
    } else if (html.compare(i, 5, "&amp;") == 0) {
      current.text += '&';
      i += 5;
    } else {
      // Newlines are unrtf's layout, not text; paragraphs end only at <br>.
      if (html[i] != '\n') current.text += html[i];
      ++i;
    }
  }
  return paragraphs;
}

TEST(RtfWriterTest, ReaderSeesTextAndStylesOfEveryParagraph) {
  FontTP font = TestFont();
  // With 14, the information lines, one size smaller, read back as 13pt.
  font.FontSize = 14;
  // Covers text before the title, braces and a backslash that RTF must escape, and an uppercase
  // [PR] that stays text.
  const Lines track = {Cp("Вступление"), "[title]", Cp("Песня"),  "[/title]", "[info]",    Cp("Слова: А. Пушкин"),
                       Cp("Музыка: народная"), "[/info]", "",  Cp("Куплет {1} \\ раз"), "[pr]", Cp("Припев"),
                       "[/pr]",          "",        "[PR]"};
  const std::vector<ReadParagraph> read = ReadBack(BuildTrackRtf(track, font));

  struct Expected {
    const char* text;
    bool bold;
    bool italic;
    const char* color;
    bool smaller;
  };
  // Markers produce no paragraph, while the empty lines do, in the verse colour.
  const Expected expected[] = {
      {"Вступление", false, false, "#000000", false},
      {"Песня", true, false, "#ff0000", false},
      {"Слова: А. Пушкин", false, true, "#008000", true},
      {"Музыка: народная", false, true, "#008000", true},
      {"", false, false, "#0000ff", false},
      {"Куплет {1} \\ раз", false, false, "#0000ff", false},
      {"Припев", false, true, "#808080", false},
      {"", false, false, "#0000ff", false},
      {"[PR]", false, false, "#0000ff", false},
  };
  ASSERT_EQ(read.size(), std::size(expected));
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE("paragraph " + std::to_string(i) + ": " + expected[i].text);
    EXPECT_EQ(read[i].text, Cp(expected[i].text));
    EXPECT_EQ(read[i].bold, expected[i].bold);
    EXPECT_EQ(read[i].italic, expected[i].italic);
    EXPECT_EQ(read[i].color, expected[i].color);
    // Since sizes carry over between paragraphs, a non-information paragraph passes only if a size
    // other than 13pt was written for it.
    EXPECT_EQ(read[i].size == "13pt", expected[i].smaller) << read[i].size;
  }
}

TEST(RtfWriterTest, DocumentDeclaresWindows1251AndTheUsersFont) {
  FontTP font = TestFont();
  font.FontName = Cp("Гарнитура");
  const std::string rtf = BuildTrackRtf({"[title]", "T", "[/title]"}, font);
  // rfind from position 0 checks that the document begins with this header.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251\\deff0", 0), 0u) << rtf;
  // The font name appears as hex escapes of its windows-1251 bytes after the charset control word.
  EXPECT_NE(rtf.find("\\fcharset204 \\'c3\\'e0\\'f0\\'ed\\'e8\\'f2\\'f3\\'f0\\'e0;"), std::string::npos) << rtf;
  // \fs counts half-points, so TestFont's size 10 gives \fs20 on the bold title in colour table
  // entry 1.
  EXPECT_NE(rtf.find("\\fs20\\b\\cf1 T\\par"), std::string::npos) << rtf;
}

TEST(RtfWriterTest, StoredSizesOutsideRtfRangeStayValidNumbers) {
  // For both 32-bit extremes and zero, no \fs may be negative or zero, and unrtf must still see
  // both paragraphs, the information line and the verse.
  for (const std::int32_t size : {INT32_MIN, 0, INT32_MAX}) {
    FontTP font = TestFont();
    font.FontSize = size;
    const std::string rtf = BuildTrackRtf({"[info]", "I", "[/info]", "V"}, font);
    EXPECT_EQ(rtf.find("\\fs-"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\fs0"), std::string::npos) << rtf;
    EXPECT_EQ(ReadBack(rtf).size(), 2u) << rtf;
  }
}

}  // namespace
}  // namespace zelvo
