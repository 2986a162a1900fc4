/*
 * Tests the text form of a RegistryTree. FormatRegistryText writes a tree as REGEDIT4-style text,
 * and ParseRegistryText reads text back into a ParsedRegistry, which holds a tree and a Damaged
 * flag. A round trip must keep the type and the bytes of every kind of value. The parser leaves
 * out malformed parts and marks the damage, and on a text cut short it yields only whole values.
 * Long inputs must be read whole. The tree finds keys and names without regard to case and creates
 * the parents of every key.
 */
#include "platform/registry/registry_text.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

// These type codes are used as RegValue::Type. Other numbers, such as 0x0b below, must still
// round-trip.
constexpr std::uint32_t kSz = 1, kExpand = 2, kBinary = 3, kDWord = 4;

RegValue Value(std::uint32_t type, std::string bytes) { return RegValue{type, std::move(bytes)}; }

// Every kind of value comes back from its text with the same type and bytes.
TEST(RegistryTextTest, EveryValueSurvivesFormatAndParse) {
  // Besides plain values, the cases include strings without their trailing zero or with a line
  // break inside, dwords of the wrong length, empty binary data, an unknown type and the empty
  // value name. Each must come back exactly, so their text form has to keep every byte.
  const struct {
    const char* name;
    RegValue value;
  } cases[] = {
      {"Plain", Value(kSz, std::string("Arial\0", 6))},
      {"Cyrillic", Value(kSz, std::string("\xC7\xE5\xEB\xFC\xE2\xEE\0", 7))},  // "Зельво"
      {"QuoteAndBackslash", Value(kSz, std::string("a\"b\\c\0", 6))},
      {"EmptyText", Value(kSz, std::string("\0", 1))},
      {"NoBytes", Value(kSz, "")},
      {"NoTerminatingZero", Value(kSz, "abc")},
      {"LineBreakInside", Value(kSz, std::string("a\r\nb\0", 5))},
      {"ByteC98", Value(kSz, std::string("\x98\0", 2))},
      {"DWord", Value(kDWord, std::string("\x0a\0\0\0", 4))},
      {"NegativeDWord", Value(kDWord, "\xFF\xFF\xFF\xFF")},
      {"ShortDWord", Value(kDWord, "\x01\x02")},
      {"Expandable", Value(kExpand, std::string("%USERPROFILE%\\Temp\0", 19))},
      {"Binary", Value(kBinary, std::string("\0\x01\xFE", 3))},
      {"EmptyBinary", Value(kBinary, "")},
      {"OtherType", Value(0x0b, "\x01")},
      {"", Value(kSz, std::string("default\0", 8))},
  };
  RegistryTree tree;
  // All the values go into one key. The empty key added next must survive with no values under it.
  for (const auto& c : cases) ASSERT_TRUE(tree.Set("Software\\Vantrel\\Zelvo v2.1", c.name, c.value));
  ASSERT_TRUE(tree.CreateKey("Software\\Empty key"));

  const std::string text = FormatRegistryText(tree);
  const ParsedRegistry parsed = ParseRegistryText(text);
  // The formatter's own output must parse cleanly; the text is streamed when it does not.
  EXPECT_FALSE(parsed.Damaged) << text;
  EXPECT_TRUE(parsed.Tree.HasKey("Software\\Empty key"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegValue* read = parsed.Tree.Find("Software\\Vantrel\\Zelvo v2.1", c.name);
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(read->Type, c.value.Type);
    EXPECT_EQ(read->Data, c.value.Data);
  }
}

// The file is meant to be read and edited by hand: texts are UTF-8, numbers are dwords.
TEST(RegistryTextTest, WritesReadableRegedit4Text) {
  RegistryTree tree;
  tree.Set("Software\\Vantrel\\Zelvo v2.1", "Chosen", Value(kSz, std::string("\xC0\xE1\0", 3)));  // "Аб"
  tree.Set("Software\\Vantrel\\Zelvo v2.1\\Font", "FontSize", Value(kDWord, std::string("\x0a\0\0\0", 4)));
  tree.Set("Software\\Vantrel\\Zelvo v2.1", "Temp", Value(kExpand, std::string("%A%\0", 4)));
  tree.Set("Software\\Vantrel\\Zelvo v2.1", "Raw", Value(kBinary, "\x01\xAB"));
  const std::string text = FormatRegistryText(tree);
  // rfind with a start of 0 matches only at the beginning, so the text must begin with the header.
  EXPECT_EQ(text.rfind("REGEDIT4\n", 0), 0u);
  EXPECT_NE(text.find("UTF-8"), std::string::npos);
  // The two-byte text comes out as four UTF-8 bytes. The dword bytes 0a 00 00 00 are
  // little-endian, so they give 0000000a. Expandable text is written as hex(2) bytes with its
  // zero, and binary as lower-case hex.
  for (const char* line : {"[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1]\n",
                           "\"Chosen\"=\"\xD0\x90\xD0\xB1\"\n",
                           "[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1\\Font]\n",
                           "\"FontSize\"=dword:0000000a\n", "\"Temp\"=hex(2):25,41,25,00\n", "\"Raw\"=hex:01,ab\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
}

// A hand-edited file: what can be read counts, the rest is left out and marks the damage.
TEST(RegistryTextTest, DamagedPartsAreLeftOutAndReported) {
  // head is a sound beginning that most cases extend. Each row gives the text, whether it counts
  // as damaged, and whether Good and a second value are read. The rules shown: a dword needs
  // exactly 8 hex digits, and a hex byte exactly two. A hex line needs its line end, while a text
  // line does not. An empty file is empty but not damaged. A stray line damages the file, yet
  // later values still load. Values under another root, or before any key, are dropped. A BOM, CR
  // LF endings, comments, spaces around = and continued hex lines are all accepted.
  const std::string head = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:00000001\n";
  const struct {
    const char* what;
    std::string text;
    bool damaged;
    bool goodKept;
    const char* otherName;  // a second value and whether it is read
    bool otherKept;
  } cases[] = {
      {"sound file", head + "\"Other\"=\"x\"\n", false, true, "Other", true},
      {"empty file", "", false, false, "Other", false},
      {"no header", "\"Good\"=dword:00000001\n", true, false, "Good", false},
      {"binary junk", std::string("\x00\xFF\x13garbage", 10), true, false, "Good", false},
      {"bad dword digits", head + "\"Other\"=dword:xyz\n", true, true, "Other", false},
      {"dword too long", head + "\"Other\"=dword:123456789\n", true, true, "Other", false},
      {"dword too short", head + "\"Other\"=dword:1234567\n", true, true, "Other", false},
      {"hex byte of one digit", head + "\"Other\"=hex:01,2\n", true, true, "Other", false},
      {"hex on a last line without its end", head + "\"Other\"=hex:01,02", true, true, "Other", false},
      {"text on a last line without its end", head + "\"Other\"=\"x\"", false, true, "Other", true},
      {"unterminated text", head + "\"Other\"=\"abc\n", true, true, "Other", false},
      {"junk after text", head + "\"Other\"=\"abc\" junk\n", true, true, "Other", false},
      {"bad hex byte", head + "\"Other\"=hex:01,zz\n", true, true, "Other", false},
      {"trailing comma", head + "\"Other\"=hex:01,\n", true, true, "Other", false},
      {"unknown data", head + "\"Other\"=something\n", true, true, "Other", false},
      {"deletion line", head + "\"Other\"=-\n", true, true, "Other", false},
      {"invalid UTF-8", head + "\"Other\"=\"\xC3\x28\"\n", true, true, "Other", false},
      {"not windows-1251", head + "\"Other\"=\"\xE4\xB8\xAD\"\n", true, true, "Other", false},
      // Another spelling of a line feed in a name would come back as a raw line break.
      {"overlong line feed in a name", head + "\"Oth\xC0\x8A" "er\"=\"x\"\n", true, true, "Oth\ner", false},
      {"surrogate in a text", head + "\"Other\"=\"\xED\xA0\x80\"\n", true, true, "Other", false},
      {"stray line", head + "what is this\n\"Other\"=\"x\"\n", true, true, "Other", true},
      {"other root", head + "[HKEY_LOCAL_MACHINE\\K]\n\"Other\"=\"x\"\n", true, true, "Other", false},
      {"empty key name", head + "[HKEY_CURRENT_USER\\K\\\\L]\n\"Other\"=\"x\"\n", true, true, "Other", false},
      {"value before any key", "REGEDIT4\n\"Other\"=\"x\"\n[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:00000001\n", true, true,
       "Other", false},
      {"CR LF line ends and BOM", "\xEF\xBB\xBFREGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n\"Good\"=dword:00000001\r\n\"Other\"=\"x\"\r\n",
       false, true, "Other", true},
      {"comments and blanks", head + "; note\n\n  \"Other\" = \"x\"  \n", false, true, "Other", true},
      {"hex over two lines", head + "\"Other\"=hex:01,\\\n  02\n", false, true, "Other", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedRegistry parsed = ParseRegistryText(c.text);
    // Damage and lost values are checked apart: a damaged file can still keep what it could read.
    EXPECT_EQ(parsed.Damaged, c.damaged);
    EXPECT_EQ(parsed.Tree.Find("K", "Good") != nullptr, c.goodKept);
    EXPECT_EQ(parsed.Tree.Find("K", c.otherName) != nullptr, c.otherKept);
  }
}

// A file cut off anywhere (a copy that stopped half way, say) still reads: every value is
// either read whole and right, or missing.
TEST(RegistryTextTest, FileCutAnywhereGivesOnlyWholeValues) {
  // The text value holds non-ASCII bytes, a space and quotes, so cuts can land inside escapes and
  // multi-byte sequences.
  RegistryTree tree;
  tree.Set("Software\\Vantrel\\Zelvo v2.1", "Chosen", Value(kSz, std::string("\xC0\xE1 \"x\"\0", 7)));
  tree.Set("Software\\Vantrel\\Zelvo v2.1\\Font", "FontSize", Value(kDWord, DWordBytes(0x12345678)));
  tree.Set("Software\\Vantrel\\Zelvo v2.1\\Font", "Raw", Value(kBinary, "\x01\x02\x03"));
  const std::string text = FormatRegistryText(tree);
  // Every prefix is parsed, from the empty text to the full one.
  for (size_t length = 0; length <= text.size(); ++length) {
    const ParsedRegistry parsed = ParseRegistryText(text.substr(0, length));
    // Keys maps a folded key name to the key record. Only the original tree is walked, so each
    // expected value is looked up in the parse.
    for (const auto& [folded, key] : tree.Keys()) {
      for (const NamedValue& value : key.Values) {
        const RegValue* read = parsed.Tree.Find(key.Path, value.Name);
        if (read != nullptr) {
          // A value may be missing, but one that is found must have its full bytes; a cut inside a
          // line must drop the value, not keep part of it.
          EXPECT_EQ(read->Data, value.Value.Data) << "cut at " << length;
        }
      }
    }
  }
}

TEST(RegistryTextTest, HexOverSeveralLinesJoinsItsBytes) {
  // A line ending with ",\\" goes on in the indented next line. The bytes 41, 42 and 00 join into
  // "AB\0" of the expandable type.
  const ParsedRegistry parsed = ParseRegistryText("REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"V\"=hex(2):41,\\\n  42,\\\n  00\n");
  ASSERT_NE(parsed.Tree.Find("K", "V"), nullptr);
  EXPECT_EQ(parsed.Tree.Find("K", "V")->Data, std::string("AB\0", 3));
  EXPECT_EQ(parsed.Tree.Find("K", "V")->Type, kExpand);
}

// Inputs whose reading once took time growing with the square of their size. Each row
// is read whole; the fuzz run (scripts/fuzz.sh) holds the reader to a time limit on such sizes.
TEST(RegistryTextTest, LongInputsAreReadWhole) {
  // 20,000 lines of 25 bytes each make one value of 500,000 bytes.
  constexpr int kWrappedLines = 20000;
  constexpr int kBytesPerLine = 25;  // as a REGEDIT4 export wraps a long hex value
  std::string wrapped = "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"Big\"=hex:";
  for (int line = 0; line < kWrappedLines; ++line) {
    if (line > 0) wrapped += ",\\\n  ";
    for (int byte = 0; byte < kBytesPerLine; ++byte) wrapped += byte == 0 ? "a5" : ",a5";
  }
  wrapped += "\n";

  constexpr int kValues = 80000;
  std::string manyValues = "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n";
  for (int i = 0; i < kValues; ++i) manyValues += "\"V" + std::to_string(i) + "\"=dword:00000001\n";

  const struct {
    const char* what;
    // The text is held by reference to the two strings above, which outlive the loop.
    const std::string& text;
    const char* lastName;
    size_t values;
    size_t lastValueBytes;
  } cases[] = {
      {"hex value wrapped over 20,000 lines", wrapped, "Big", 1, size_t{kWrappedLines} * kBytesPerLine},
      {"80,000 values in one key", manyValues, "v79999", size_t{kValues}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedRegistry parsed = ParseRegistryText(c.text);
    EXPECT_FALSE(parsed.Damaged);
    ASSERT_TRUE(parsed.Tree.HasKey("K"));
    // Keys is indexed by the folded name, "k" for key K. HasKey was asserted first, so at() finds
    // it.
    EXPECT_EQ(parsed.Tree.Keys().at("k").Values.size(), c.values);
    // The lower-case name "v79999" finds V79999, since lookups ignore case.
    const RegValue* last = parsed.Tree.Find("K", c.lastName);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Data.size(), c.lastValueBytes);
  }
}

// One Set creates Software, its two descendants and Font, which makes 4 keys. Setting the same key
// and name again in other case replaces the value instead of adding one. A path that is empty, or
// has an empty part at its start, end or middle, is refused.
TEST(RegistryTreeTest, NamesAreFoundWithoutRegardToCaseAndKeysGetTheirParents) {
  RegistryTree tree;
  ASSERT_TRUE(tree.Set("Software\\Vantrel\\Zelvo v2.1\\Font", "FontName", Value(kSz, std::string("A\0", 2))));
  EXPECT_TRUE(tree.HasKey("software\\VANTREL"));
  EXPECT_TRUE(tree.HasKey("Software"));
  ASSERT_NE(tree.Find("SOFTWARE\\vantrel\\zelvo V2.1\\font", "fontname"), nullptr);
  ASSERT_TRUE(tree.Set("software\\vantrel\\zelvo v2.1\\FONT", "FONTNAME", Value(kSz, std::string("B\0", 2))));
  EXPECT_EQ(tree.Find("Software\\Vantrel\\Zelvo v2.1\\Font", "FontName")->Data, std::string("B\0", 2));
  EXPECT_EQ(tree.Keys().size(), 4u);
  for (const char* bad : {"", "\\Software", "Software\\", "Software\\\\Vantrel"}) {
    EXPECT_FALSE(tree.Set(bad, "X", Value(kDWord, "1234"))) << bad;
  }
}

}  // namespace
}  // namespace zelvo
