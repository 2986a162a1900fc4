#pragma once
// Reading the UTF-8 source files of a library and turning them into windows-1251, the
// encoding of every text in the archive. Errors name the file and the line.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/text/lines.h"

namespace zelvo::pack {

// The lines of a UTF-8 text file (a leading byte-order mark is skipped; CR LF, CR and LF
// all end a line) in windows-1251. Throws PackError naming the file and line of a zero
// byte, malformed UTF-8 or a character that windows-1251 cannot hold.
Lines ReadSourceLines(const std::filesystem::path& file);

// A file or folder name in windows-1251, for use as a part of an entry name. Throws
// PackError naming `file` for a character outside windows-1251; the entry-name rules are
// checked on the whole name the part goes into.
std::string SourceNameToCp1251(std::string_view utf8Name, const std::filesystem::path& file);

// The first character of a UTF-8 text that windows-1251 cannot hold (or the first byte of
// a malformed sequence), described for a message; empty when everything fits.
std::string FirstMisfit(std::string_view utf8);

// The 0-based index of the line that holds the byte at `offset` (CR LF, CR and LF end lines).
std::size_t LineIndexAt(std::string_view text, std::size_t offset);

}  // namespace zelvo::pack
