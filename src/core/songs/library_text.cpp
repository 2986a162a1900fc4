#include "core/songs/library_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"

namespace zelvo::songs {
namespace {

// Code point -> windows-1251 byte, for the upper half of the code page.
const std::unordered_map<char32_t, char>& UpperHalf() {
  static const auto table = [] {
    std::unordered_map<char32_t, char> map;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char32_t cp = Cp1251ToCodePoint(static_cast<unsigned char>(byte));
      if (cp >= 0xA0) map.emplace(cp, static_cast<char>(byte));
    }
    return map;
  }();
  return table;
}

std::string Utf8Of(char32_t cp) {
  std::string out;
  icu::UnicodeString(static_cast<UChar32>(cp)).toUTF8String(out);
  return out;
}

bool Dropped(char32_t cp) {
  switch (cp) {
    case 0x0300: case 0x0301:                          // stress marks
    case 0x200B: case 0x200C: case 0x200D: case 0x2060:  // zero-width space, joiners, word joiner
    case 0xFEFF:                                       // byte-order mark
      return true;
    default:
      return false;
  }
}

// The nearest stored form of a typographic character outside windows-1251; empty when none.
std::string_view NearestForm(char32_t cp) {
  if (cp == 0x09) return " ";
  if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000) return " ";
  switch (cp) {
    case 0x2010: case 0x2011: case 0x2212: return "-";
    case 0x2012: case 0x2015: return "\x97";  // em dash
    case 0x201B: case 0x2032: return "'";
    case 0x201F: case 0x2033: return "\"";
    case 0x2024: return ".";
    case 0x2025: return "..";
    default: return {};
  }
}

// The windows-1251 byte of a code point the code page holds as text (no control character).
std::optional<char> StoredByte(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  if (cp >= 0x410 && cp <= 0x44F) return static_cast<char>(cp - 0x410 + 0xC0);  // А-я
  const auto& table = UpperHalf();
  if (const auto found = table.find(cp); found != table.end()) return found->second;
  return std::nullopt;
}


// The common line: well-formed, every character stored as it is and no combining mark that
// composition could join to the letter before it. Nothing when the line needs more.
std::optional<std::string> DirectlyStored(std::string_view utf8Line) {
  std::string text;
  text.reserve(utf8Line.size());
  for (int32_t at = 0; at < static_cast<int32_t>(utf8Line.size());) {
    UChar32 cp = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(utf8Line.data()), at, static_cast<int32_t>(utf8Line.size()), cp);
    if (cp < 0) return std::nullopt;
    const std::optional<char> byte = StoredByte(static_cast<char32_t>(cp));
    if (!byte) return std::nullopt;
    text.push_back(*byte);
  }
  return text;
}

}  // namespace

MappedLine MapToLibraryText(std::string_view utf8Line) {
  MappedLine mapped;
  if (std::optional<std::string> direct = DirectlyStored(utf8Line)) {
    mapped.Text = std::move(*direct);
    return mapped;
  }
  icu::UnicodeString text;
  for (int32_t at = 0; at < static_cast<int32_t>(utf8Line.size());) {
    const int32_t start = at;
    UChar32 cp = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(utf8Line.data()), at, static_cast<int32_t>(utf8Line.size()), cp);
    if (cp < 0) {
      char code[32];
      std::snprintf(code, sizeof code, "byte 0x%02X (not UTF-8)", static_cast<unsigned char>(utf8Line[start]));
      // What came before the malformed byte is still mapped, for the editor to show.
      mapped.Text = MapToLibraryText(utf8Line.substr(0, static_cast<std::size_t>(start))).Text;
      mapped.Refused = code;
      return mapped;
    }
    text.append(cp);
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_SUCCESS(status)) {
    icu::UnicodeString composed = nfc->normalize(text, status);
    if (U_SUCCESS(status)) text = composed;
  }
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const auto cp = static_cast<char32_t>(text.char32At(i));
    if (Dropped(cp)) continue;
    if (const auto byte = StoredByte(cp)) {
      mapped.Text.push_back(*byte);
    } else if (const std::string_view form = NearestForm(cp); !form.empty()) {
      mapped.Text += form;
    } else {
      mapped.Refused = Utf8Of(cp);
      return mapped;
    }
  }
  return mapped;
}

std::vector<std::string> UnstorableCharacters(std::string_view utf8Line) {
  std::vector<std::string> found;
  std::string rest(utf8Line);
  // Each refused character is taken out and the rest mapped again, until all of it maps.
  for (;;) {
    const MappedLine mapped = MapToLibraryText(rest);
    if (!mapped.Refused) return found;
    if (std::find(found.begin(), found.end(), *mapped.Refused) == found.end()) found.push_back(*mapped.Refused);
    const std::size_t at = rest.find(*mapped.Refused);
    if (at == std::string::npos) {
      // A malformed byte: described, not quoted; drop the first byte that is not ASCII.
      const auto bad = std::find_if(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
      if (bad == rest.end()) return found;
      rest.erase(bad);
    } else {
      rest.erase(at, mapped.Refused->size());
    }
  }
}

namespace {

// The other forms of a windows-1251 character, nearest first, for a place where the text key
// would store it as a line end or a zero.
std::vector<std::string_view> OtherForms(unsigned char byte, bool opening) {
  switch (byte) {
    case 0x96: return {"\x97", "-"};                          // en dash
    case 0x97: return {"-"};                                  // em dash
    case 0x93: return {opening ? "\xAB" : "\xBB", "\""};      // “
    case 0x94: return {opening ? "\xAB" : "\xBB", "\""};      // ”
    case 0x84: return {"\xAB", "\""};                          // „
    case 0xAB: case 0xBB: return {"\""};                       // « »
    case 0x91: case 0x92: case 0x82: return {"'"};             // ‘ ’ ‚
    case 0x85: return {"..."};                                 // …
    case 0xA0: return {" "};                                   // no-break space
    case 0x95: return {"\xB7", "-"};                           // •
    case 0xA8: return {"\xC5"};                                // Ё
    case 0xB8: return {"\xE5"};                                // ё
    case 0xB9: return {"N"};                                   // №
    default: return {};
  }
}

bool StoresAt(std::string_view bytes, std::size_t position, std::string_view key) {
  for (const char c : bytes) {
    ++position;
    const auto stored = static_cast<unsigned char>(c + key[position % key.size()]);
    if (stored == 0 || stored == '\r' || stored == '\n') return false;
  }
  return true;
}

}  // namespace

StoredTrack StoreTrackText(const Lines& lines, std::string_view key) {
  StoredTrack result;
  std::string plain;
  for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const std::string& line = lines[lineIndex];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const std::string_view one(&line[i], 1);
      if (StoresAt(one, plain.size(), key)) {
        plain += one;
        continue;
      }
      // An opening quote stands at the start or after a blank or an opening bracket.
      const bool opening = i == 0 || line[i - 1] == ' ' || line[i - 1] == '(' || line[i - 1] == '[';
      bool placed = false;
      for (const std::string_view form : OtherForms(static_cast<unsigned char>(line[i]), opening)) {
        if (StoresAt(form, plain.size(), key)) {
          plain += form;
          placed = true;
          break;
        }
      }
      if (!placed) {
        result.Error = SongFileError{SongProblem::KeyCollision, static_cast<int>(lineIndex + 1), Cp1251ToUtf8(one), {}};
        return result;
      }
    }
    if (!StoresAt("\r\n", plain.size(), key)) {
      result.Error = SongFileError{SongProblem::KeyCollision, static_cast<int>(lineIndex + 1), "CR LF", {}};
      return result;
    }
    plain += "\r\n";
  }
  result.Bytes = ScrambleText(plain, key, false);
  return result;
}

}  // namespace zelvo::songs
