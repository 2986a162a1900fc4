/*
 * Turns a RegistryTree into REGEDIT4 text and reads such text back. FormatRegistryText writes the
 * header and a comment line, then each key as a section with its values as name=data lines.
 * ParseRegistryText strips a UTF-8 byte order mark, splits the text into lines and requires the
 * header. It then walks section lines and value lines, joining wrapped hex data first. A line it
 * cannot read is left out and marks the result Damaged, so a partly bad file still gives
 * everything that could be read. Quoted texts are converted between windows-1251 in memory and
 * UTF-8 in the file.
 */
#include "platform/registry/registry_text.h"

#include <cstdio>
#include <optional>

#include "core/text/case_fold.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"

namespace zelvo {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
// Written right after the header; the parser skips it like any other line starting with a
// semicolon.
constexpr std::string_view kEncodingNote =
    "; Zelvo settings. This file is UTF-8; the program keeps its texts in windows-1251.";

// The text is converted to UTF-8 before escaping. This works because no byte of a multi-byte UTF-8
// sequence equals a backslash or a double quote.
std::string Quote(std::string_view cp1251) {
  std::string quoted = "\"";
  for (const char c : Cp1251ToUtf8(cp1251)) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// Gives lower-case pairs joined by commas, e.g. bytes 0x01,0xAB give "01,ab". An empty input gives
// an empty string, so the value is written as a bare "hex:".
std::string HexBytes(std::string_view bytes) {
  std::string out;
  // Room for two hex digits and the terminating zero; "%02x" of an unsigned char never needs more.
  char digits[4];
  for (const unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    if (!out.empty()) out += ',';
    out += digits;
  }
  return out;
}

// A REG_SZ can be written as a quoted text when its bytes are a text of one line followed
// by exactly one zero; anything else keeps its exact bytes as hex(1).
bool IsPlainText(const RegValue& value) {
  const std::string_view data = value.Data;
  if (value.Type != static_cast<std::uint32_t>(RegType::String)) return false;
  if (data.empty() || data.back() != '\0') return false;
  // The set of characters is built with an explicit length so that the zero byte is searched for
  // too. A plain literal would end at its first '\0'.
  return data.substr(0, data.size() - 1).find_first_of(std::string_view("\0\r\n", 3)) ==
         std::string_view::npos;
}

std::string FormatData(const RegValue& value) {
  // The terminating zero is dropped here; ParseData adds it back, so a text makes the round trip
  // unchanged.
  if (IsPlainText(value)) return Quote(std::string_view(value.Data).substr(0, value.Data.size() - 1));
  // Only a 4-byte DWORD is written as dword:, e.g. 10 as "dword:0000000a". A DWORD of any other
  // size falls through and keeps its bytes as hex(4).
  if (value.Type == static_cast<std::uint32_t>(RegType::DWord) && value.Data.size() == 4) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(DWordFromBytes(value.Data)));
    return std::string("dword:") + text;
  }
  if (value.Type == static_cast<std::uint32_t>(RegType::Binary)) return "hex:" + HexBytes(value.Data);
  char prefix[24];
  // Other types are written by number in hex, e.g. type 2 as "hex(2):". The buffer holds even
  // "hex(ffffffff):".
  std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.Type));
  return prefix + HexBytes(value.Data);
}

// Only spaces and tabs count as blanks; a line of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::uint32_t> ParseHexNumber(std::string_view digits, size_t minDigits, size_t maxDigits) {
  // Accepts either letter case. At most 8 digits are allowed, so shifting in four bits per digit
  // never overflows 32 bits; e.g. "0a" gives 10.
  if (digits.size() < minDigits || digits.size() > maxDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    number = (number << 4) | static_cast<std::uint32_t>(digit);
  }
  return number;
}

// Reads "01, 02" as the bytes 0x01,0x02. Each item must be exactly two digits. An empty list is
// valid and gives no bytes.
std::optional<std::string> ParseHexBytes(std::string_view list) {
  std::string bytes;
  list = Trim(list);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const auto byte = ParseHexNumber(Trim(list.substr(0, comma)), 2, 2);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
    if (Trim(list).empty()) return std::nullopt;  // a trailing comma
  }
  return bytes;
}

// Reads a quoted text at the start of `text`, in windows-1251, and moves past it. A
// backslash before another character than \ or " stands for itself.
std::optional<std::string> ParseQuoted(std::string_view& text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string utf8;
  size_t i = 1;
  // Stops at the first quote that is not escaped. If no such quote exists, i reaches the end.
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) ++i;
    utf8 += text[i];
  }
  // A missing closing quote fails. So does a text with a character that windows-1251 cannot hold,
  // which leaves the value out instead of changing it.
  if (i == text.size() || !FitsCp1251(utf8)) return std::nullopt;
  // Moves past the closing quote so that the caller sees what follows it.
  text.remove_prefix(i + 1);
  return Utf8ToCp1251(utf8);
}

std::optional<RegValue> ParseData(std::string_view data) {
  data = Trim(data);
  if (!data.empty() && data.front() == '"') {
    auto text = ParseQuoted(data);
    // Anything but blanks after the closing quote makes the value unreadable.
    if (!text || !Trim(data).empty()) return std::nullopt;
    return RegValue{static_cast<std::uint32_t>(RegType::String), *text + '\0'};
  }
  if (data.substr(0, 6) == "dword:") {
    // Exactly eight digits are required, so "dword:a" is rejected.
    const auto number = ParseHexNumber(Trim(data.substr(6)), 8, 8);
    if (!number) return std::nullopt;
    return RegValue{static_cast<std::uint32_t>(RegType::DWord), DWordBytes(*number)};
  }
  std::uint32_t type = static_cast<std::uint32_t>(RegType::Binary);
  // The type number may have one to eight hex digits; "hex(2):25,00" gives type 2 with the bytes
  // 0x25,0x00.
  if (data.substr(0, 4) == "hex(") {
    const size_t close = data.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    const auto number = ParseHexNumber(data.substr(4, close - 4), 1, 8);
    if (!number) return std::nullopt;
    type = *number;
    data.remove_prefix(close + 2);
  } else if (data.substr(0, 4) == "hex:") {
    // Plain "hex:" keeps the REG_BINARY type set above.
    data.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  auto bytes = ParseHexBytes(data);
  if (!bytes) return std::nullopt;
  return RegValue{type, std::move(*bytes)};
}

// "[HKEY_CURRENT_USER\path]" gives the path; another root or a bad path gives nothing.
std::optional<std::string> ParseSection(std::string_view line) {
  line = Trim(line);
  // The caller has already seen the opening bracket; this checks the closing one.
  if (line.size() < 2 || line.back() != ']') return std::nullopt;
  line = line.substr(1, line.size() - 2);
  // The root is matched without regard to case and must be followed by a backslash and at least
  // one more character. "[HKEY_CURRENT_USER]" alone is rejected.
  if (line.size() <= kRoot.size() + 1 || !EqualNoCaseCp1251(line.substr(0, kRoot.size()), kRoot) ||
      line[kRoot.size()] != '\\') {
    return std::nullopt;
  }
  const std::string utf8(line.substr(kRoot.size() + 1));
  if (!FitsCp1251(utf8)) return std::nullopt;
  std::string path = Utf8ToCp1251(utf8);
  if (!RegistryTree::IsValidKeyPath(path)) return std::nullopt;
  return path;
}

// Hex data may go on over several lines, each but the last ending in a backslash. Every
// line is looked at once, so a value wrapped over thousands of lines reads in linear time.
std::string JoinContinuedLines(const Lines& lines, size_t& index) {
  std::string_view line = lines[index];
  // Only value lines containing "=hex" are joined. Others are returned as they are, untrimmed.
  if (line.find("=hex") == std::string_view::npos) return std::string(line);
  std::string joined;
  line = Trim(line);
  // Stops at a line without a trailing backslash or at the end of the file. It leaves index on the
  // last line consumed, so the caller's loop step moves past it. For example, "\"Raw\"=hex:01,\\"
  // and "  02" join to "\"Raw\"=hex:01,02".
  while (!line.empty() && line.back() == '\\' && index + 1 < lines.size()) {
    line.remove_suffix(1);
    joined += line;
    line = Trim(lines[++index]);
  }
  joined += line;
  return joined;
}

Lines SplitFileLines(std::string_view text) {
  Lines lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // One carriage return before each line feed is dropped, so files with CRLF line ends read the
    // same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // A final line feed adds no empty line, as the loop ends when start reaches the size. Empty
    // text gives no lines at all.
    start = end + 1;
  }
  return lines;
}

// "name"=data or @=data. Hex data on a line that was cut short may lack its last bytes
// and is not taken; texts and dwords show by their syntax whether they are whole.
std::optional<NamedValue> ParseValueLine(std::string_view line, bool cutShort) {
  std::string_view rest = Trim(line);
  std::optional<std::string> name;
  // "@" names the key's default value, which is stored under the empty name.
  if (!rest.empty() && rest.front() == '@') {
    name = std::string();
    rest.remove_prefix(1);
  } else {
    name = ParseQuoted(rest);
  }
  rest = Trim(rest);
  if (!name || rest.empty() || rest.front() != '=') return std::nullopt;
  const std::string_view data = Trim(rest.substr(1));
  // Only hex data is refused on a cut line; a cut quoted text has no closing quote, and a cut
  // dword has fewer than eight digits.
  if (cutShort && data.substr(0, 3) == "hex") return std::nullopt;
  auto value = ParseData(data);
  if (!value) return std::nullopt;
  return NamedValue{std::move(*name), std::move(*value)};
}

}  // namespace

std::string FormatRegistryText(const RegistryTree& tree) {
  std::string text = std::string(kHeader) + "\n" + std::string(kEncodingNote) + "\n";
  // Keys come in folded-path order, so a parent's section always comes before its children's.
  for (const auto& [folded, key] : tree.Keys()) {
    // A key without values still gets a section, so keys made only by CreateKey are kept in the
    // file.
    text += "\n[" + std::string(kRoot) + "\\" + Cp1251ToUtf8(key.Path) + "]\n";
    for (const NamedValue& value : key.Values) {
      text += value.Name.empty() ? std::string("@") : Quote(value.Name);
      text += "=" + FormatData(value.Value) + "\n";
    }
  }
  return text;
}

ParsedRegistry ParseRegistryText(std::string_view text) {
  ParsedRegistry parsed;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const Lines lines = SplitFileLines(text);
  size_t index = 0;
  while (index < lines.size() && Trim(lines[index]).empty()) ++index;
  if (index == lines.size() || Trim(lines[index]) != kHeader) {
    // Without the header nothing is read. The result is Damaged only when the text holds more than
    // blanks, so an empty or blank file counts as sound.
    parsed.Damaged = !Trim(text).empty();
    return parsed;
  }
  // Every line we write ends with a line end; a last line without one was cut short.
  const bool lastLineCut = text.back() != '\n';
  // The current section. A failed section line resets it, so the values below a bad section
  // header, or before any section, count as damage and are left out.
  std::optional<std::string> section;
  for (++index; index < lines.size(); ++index) {
    const std::string_view line = Trim(lines[index]);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      section = ParseSection(line);
      // The key is created even if no value follows.
      if (section) parsed.Tree.CreateKey(*section);
      else parsed.Damaged = true;
      continue;
    }
    const std::string joined = JoinContinuedLines(lines, index);
    // Only the file's last line can be cut short. After joining, index is the last line consumed.
    auto value = ParseValueLine(joined, lastLineCut && index + 1 == lines.size());
    if (value && section) parsed.Tree.Set(*section, value->Name, std::move(value->Value));
    else parsed.Damaged = true;
  }
  return parsed;
}

}  // namespace zelvo
