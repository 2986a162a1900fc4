#pragma once
// Track texts are stored scrambled with the text key. The reader splits the stored bytes
// at CR, LF and zero before decoding, so a text can be stored only when none of its
// scrambled bytes is one of those three.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/text/lines.h"

namespace zelvo::pack {

// Throws UsageError for a key the reader cannot use: an empty key leaves texts unscrambled
// (their line ends then split the stored bytes, and the reader drops the real last line);
// a key byte outside printable ASCII could turn the stored line end into a break or a zero.
void CheckTextKey(std::string_view key);

// The stored form of a track text given as windows-1251 lines: the lines joined with CR LF
// after each, then scrambled. Throws PackError naming `file` and the line of the first
// character whose scrambled byte would be CR, LF or zero.
std::string EncodeTrackText(const Lines& lines, std::string_view key, const std::filesystem::path& file);

// The plain bytes of a stored track text.
std::string DecodeTrackText(std::string_view stored, std::string_view key);

}  // namespace zelvo::pack
