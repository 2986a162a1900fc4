/*
 * Turns UTF-8 source files and names into windows-1251 for the archive, and checks every character
 * first so that an error can name the file, the line and the character that does not fit.
 * ReadSourceLines reads the file, drops a byte-order mark, refuses zero bytes, splits the text
 * into lines and converts each line. FirstMisfit and LineIndexAt build the text of those messages.
 */
#include "source_text.h"

#include <algorithm>
#include <cstdio>

#include "command_line.h"
#include "core/io/atomic_file.h"
#include "core/text/cp1251.h"

namespace zelvo::pack {
namespace {

// A continuation byte or an invalid lead byte counts as length 1; FirstMisfit then reports it as
// malformed because it is not ASCII.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::string Where(const std::filesystem::path& file, std::size_t lineIndex) {
  return file.string() + ":" + std::to_string(lineIndex + 1) + ": ";
}

}  // namespace

std::size_t LineIndexAt(std::string_view text, std::size_t offset) {
  std::size_t line = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string FirstMisfit(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    // The min clips a sequence cut off by the end of the text. A lone trailing 0xE0 gets length 1
    // and is reported as malformed.
    const std::size_t length = std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    const bool wellFormed = (length > 1 || static_cast<unsigned char>(utf8[at]) < 0x80) &&
                            std::all_of(utf8.begin() + at + 1, utf8.begin() + at + length,
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
    if (!wellFormed) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned char>(utf8[at]));
      return "byte 0x" + std::string(code) + " (not valid UTF-8)";
    }
    if (const std::string_view character = utf8.substr(at, length); !FitsCp1251(character))
      return "\"" + std::string(character) + "\"";
    at += length;
  }
  return {};
}

Lines ReadSourceLines(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadWholeFile(file);
  } catch (const FileWriteError& e) {
    throw PackError(e.what());
  }
  // The mark is removed before the zero-byte search, so line numbers count from the text after it.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // The zero byte is looked for in the whole text before splitting, so LineIndexAt gives its line.
  if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
    throw PackError(Where(file, LineIndexAt(text, zero)) + "holds a zero byte");
  Lines lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!FitsCp1251(lines[i]))
      throw PackError(Where(file, i) + "character " + FirstMisfit(lines[i]) + " does not fit windows-1251");
    lines[i] = Utf8ToCp1251(lines[i]);
  }
  return lines;
}

std::string SourceNameToCp1251(std::string_view utf8Name, const std::filesystem::path& file) {
  const std::string prefix = file.string() + ": name ";
  if (const std::string misfit = FirstMisfit(utf8Name); !misfit.empty())
    throw PackError(prefix + "holds " + misfit + ", which does not fit windows-1251");
  return Utf8ToCp1251(utf8Name);
}

}  // namespace zelvo::pack
