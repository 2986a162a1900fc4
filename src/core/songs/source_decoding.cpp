/*
 * Turns a song file's bytes into checked UTF-8. DecodeSongBytes chooses the encoding from a
 * byte-order mark, or else from whether the bytes are valid UTF-8, then refuses control
 * characters. Utf8Lines splits the result into lines, and a TextMapper maps each text into
 * windows-1251 while keeping the first refusal with its line.
 */
#include "core/songs/source_decoding.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "core/songs/library_text.h"
#include "core/text/cp1251.h"

namespace zelvo::songs {
namespace {

bool IsValidUtf8(std::string_view bytes) {
  for (int32_t at = 0; at < static_cast<int32_t>(bytes.size());) {
    UChar32 cp = 0;
    // U8_NEXT advances at and gives a negative code point for an ill-formed sequence.
    U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), at, static_cast<int32_t>(bytes.size()), cp);
    if (cp < 0) return false;
  }
  return true;
}

std::optional<std::string> Converted(std::string_view bytes, const char* encoding) {
  const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), encoding);
  if (text.isBogus()) return std::nullopt;
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

int LineOf(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

// Control characters that no text file holds (tab, CR, LF and form feed aside); DEL too.
std::optional<SongFileError> ControlCharacter(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n' && byte != '\f') || byte == 0x7F) {
      char code[40];
      std::snprintf(code, sizeof code, "control byte 0x%02X", byte);
      return SongFileError{SongProblem::NotText, LineOf(utf8, i), {}, code};
    }
  }
  return std::nullopt;
}

}  // namespace

DecodedText DecodeSongBytes(std::string_view bytes) {
  DecodedText decoded;
  std::optional<std::string> utf8;
  const auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // The UTF-32 marks are tested first because the UTF-32LE mark begins with the UTF-16LE one.
  if (startsWith(std::string_view("\xFF\xFE\0\0", 4))) {
    utf8 = Converted(bytes.substr(4), "UTF-32LE");
  } else if (startsWith(std::string_view("\0\0\xFE\xFF", 4))) {
    utf8 = Converted(bytes.substr(4), "UTF-32BE");
  } else if (startsWith("\xFF\xFE")) {
    utf8 = Converted(bytes.substr(2), "UTF-16LE");
  } else if (startsWith("\xFE\xFF")) {
    utf8 = Converted(bytes.substr(2), "UTF-16BE");
  } else {
    if (startsWith("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // Only text without a UTF-16 or UTF-32 mark is tested for zero bytes here; its line is counted
    // after any UTF-8 mark is removed.
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
      decoded.Error = SongFileError{SongProblem::NotText, LineOf(bytes, zero), {}, "zero byte"};
      return decoded;
    }
    // Every byte has a windows-1251 meaning, so this branch always yields text.
    utf8 = IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
  }
  // Only a failed ICU conversion of marked UTF-16 or UTF-32 text leaves this empty.
  if (!utf8) {
    decoded.Error = SongFileError{SongProblem::BadEncoding, 0, {}, {}};
    return decoded;
  }
  if (auto control = ControlCharacter(*utf8)) {
    decoded.Error = std::move(control);
    return decoded;
  }
  decoded.Utf8 = std::move(*utf8);
  return decoded;
}

std::vector<std::string> Utf8Lines(std::string_view utf8) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else {
      line.push_back(c == '\f' ? ' ' : c);
    }
  }
  // A last line without a line end is kept only when non-empty, so a\n\nb\n gives a, an empty line
  // and b.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string TextMapper::Map(std::string_view utf8, int line) {
  MappedLine mapped = MapToLibraryText(utf8);
  // Only the first refusal is kept. A refusal text starting with byte 0x is taken as malformed
  // input (BadEncoding, text in Detail); any other is taken as the character itself (Unstorable,
  // in Character).
  if (mapped.Refused && !error_) {
    const bool malformed = mapped.Refused->starts_with("byte 0x");
    error_ = SongFileError{malformed ? SongProblem::BadEncoding : SongProblem::Unstorable, line,
                           malformed ? std::string() : *mapped.Refused, malformed ? *mapped.Refused : std::string()};
  }
  return std::move(mapped.Text);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For "  ab \t", first is 2 and the last non-blank is at 3, giving ab; an all-blank text gives
  // an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace zelvo::songs
