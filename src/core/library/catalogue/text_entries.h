#pragma once
// Reading the library's text entries. Plain entries are windows-1251 lines. Track texts
// (".zelvo" entries) are stored scrambled: each byte has a byte of the text key added to
// it, modulo 256. The key is a setting (AppState::TextKey) and is passed in.
#include <optional>
#include <string>
#include <string_view>

#include "core/library/archive/pak_file.h"
#include "core/text/lines.h"

namespace zelvo {

// The lines of a plain text entry; nullopt when the archive has no such entry.
std::optional<Lines> ReadPlainEntry(const TPAKFile& archive, std::string_view entryName);

// Adds (decode false) or subtracts (decode true) the key byte by byte, modulo 256. The byte
// at 1-based position i takes the key byte at 0-based index i mod key length, so the first
// byte takes the key's second byte. An empty key leaves the text alone.
std::string ScrambleText(std::string_view text, std::string_view key, bool decode);

// The decoded lines of a scrambled entry, plus one last line that is never content (the
// by-product of the line end added after the stored bytes): every reader drops it.
// An empty entry gives no lines. nullopt when the archive has no such entry.
std::optional<Lines> ReadScrambledEntry(const TPAKFile& archive, std::string_view entryName,
                                        std::string_view key);

// The same for bytes already read from the archive.
Lines DecodeScrambledBytes(std::string_view stored, std::string_view key);

// True when decoded lines are windows-1251 text: no control character but the tab and no
// byte the code page leaves unused (0x98). Decoding with a wrong key turns blanks, line
// ends and letters into such bytes.
bool IsDecodedText(const Lines& lines);

// A track's lines: the lines of ReadScrambledEntry without the by-product last line.
// Fewer than two lines give no lines.
Lines DropByProductLine(Lines lines);

// The lines of a track's text, by-product dropped; nullopt when there is no such entry.
std::optional<Lines> ReadTrackLines(const TPAKFile& archive, std::string_view entryName, std::string_view key);

}  // namespace zelvo
