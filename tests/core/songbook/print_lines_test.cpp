/*
 * Tests PrintLines, which turns a TrackText of title, info lines and text lines into PrintLine
 * records carrying a role and a stanza-end flag, and WithoutMarkup, which strips tags and reads
 * character references. Show renders each record as a short string so whole outputs can be
 * compared as lists.
 */
#include "core/songbook/print_lines.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace zelvo::songbook {
namespace {

// "role:text" with "|" after a line that ends a stanza.
std::vector<std::string> Show(const std::vector<PrintLine>& lines) {
  // Letters are picked by the role's integer value, so their order has to follow the order of the
  // role enumeration.
  static const char* const kRoles[] = {"T", "I", "V", "R", "G"};
  std::vector<std::string> out;
  for (const PrintLine& line : lines)
    out.push_back(std::string(kRoles[static_cast<int>(line.Role)]) + ":" + line.Text + (line.EndsStanza ? "|" : ""));
  return out;
}

TEST(PrintLinesTest, RolesAndStanzas) {
  struct Case {
    const char* name;
    TrackText track;
    std::vector<std::string> lines;
  };
  // Traced: "one","two","" gives V:one, V:two| with the empty line ending the stanza; "[pr]" opens
  // a refrain with a G: gap before it; "[/pr]" prints nothing, and "three" continues until the
  // final empty line ends it. An empty title falls back to the given name; a leading empty line
  // adds a gap; trailing empty lines add nothing; only lowercase markers count.
  const Case cases[] = {
      {"title, info, verse, refrain",
       {"Song", {"Music: A"}, {"one", "two", "", "[pr]", "chorus", "[/pr]", "three", ""}},
       {"T:Song", "I:Music: A", "G:", "V:one", "V:two|", "G:", "R:chorus", "V:three|"}},
      {"no title: the list's name", {"", {}, {"a"}}, {"T:fallback", "G:", "V:a|"}},
      {"a lone line is its own stanza; gaps at the end dropped", {"S", {}, {"", "a", "", ""}},
       {"T:S", "G:", "G:", "V:a|"}},
      {"capital marker is a line", {"S", {}, {"[PR]"}}, {"T:S", "G:", "V:[PR]|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(PrintLines(c.track, "fallback")), c.lines);
  }
}

TEST(PrintLinesTest, MarkupIsDroppedAndReferencesRead) {
  // Named and numeric references are read, and &nbsp; becomes byte 0xA0, the windows-1251 no-break
  // space; a "<" that opens no tag, an unknown reference and a lone "&" stay as written. The last
  // case runs on windows-1251 bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"<b>bold</b> line", "bold line"},
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;", "a & b <c> \"d\" 'e'"},
      {"x&nbsp;y", "x\xA0y"},
      {"1 < 2", "1 < 2"},
      {"&unknown; &", "&unknown; &"},
      {Utf8ToCp1251("<font color=red>Ёлка</font>"), Utf8ToCp1251("Ёлка")},
  };
  for (const auto& [line, text] : cases) EXPECT_EQ(WithoutMarkup(line), text) << line;
}

}  // namespace
}  // namespace zelvo::songbook
