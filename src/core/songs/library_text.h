#pragma once
// The characters of song files against what the library stores. The library keeps
// windows-1251 bytes, scrambled with its text key; a character outside windows-1251 is given
// its nearest stored form when it is a typographic one, and refused otherwise:
//   - the text is first put into Unicode's composed form (NFC): a letter written as a base
//     and a combining mark (е + ◌̈) becomes the one letter (ё);
//   - combining stress marks (U+0301, U+0300) and invisible characters (zero-width space and
//     joiners, the byte-order mark, the word joiner) are left out;
//   - other spaces (thin, figure, narrow no-break, em/en spaces...) become a blank;
//   - the hyphen U+2010, non-breaking hyphen U+2011 and minus U+2212 become "-"; the figure
//     dash U+2012 and the horizontal bar U+2015 the em dash "—";
//   - the reversed quotes ‛ and ‟ become ' and ", the primes ′ and ″ become ' and ";
//   - the one-dot and two-dot leaders ․ ‥ become "." and "..";
//   - a tab becomes a blank;
//   - anything else outside windows-1251 refuses the text with its line.
// Writing a track with the text key: a character whose scrambled byte at its place would read
// as a line end or a zero gets its nearest other form instead: the en dash the em dash,
// curly double quotes guillemets (« for the opening, » for the closing) or else ", curly
// single quotes ', the ellipsis "...", the no-break space a blank, the bullet "·" or "-", Ё
// and ё Е and е; a character that has none that fits is refused with the line of the text.
// Files written from the library are UTF-8: every windows-1251 byte has its character.
#include <optional>
#include <string>
#include <string_view>

#include "core/songs/song_problem.h"
#include "core/text/lines.h"

namespace zelvo::songs {

struct MappedLine {
  std::string Text;  // windows-1251, as far as it was mapped
  // The first character that has no stored form (UTF-8), or a description of a malformed
  // UTF-8 byte; nothing when the whole line was mapped.
  std::optional<std::string> Refused;
};

// One line of UTF-8 text (without its line end) in the form the library stores. For the
// editor too: a line whose Refused is set cannot be saved; Text then holds the part before it.
MappedLine MapToLibraryText(std::string_view utf8Line);

// Every character of a UTF-8 line that the library cannot store, each once, in order of
// appearance (for the editor to show them before saving).
std::vector<std::string> UnstorableCharacters(std::string_view utf8Line);

// The stored (scrambled) bytes of a track text given as windows-1251 lines, each followed by
// CR LF. Characters that the key would store as a line end or a zero are replaced as said
// above; a text that still cannot be stored gives KeyCollision with the 1-based line of the
// track text and the character. `key` is the library's text key (not empty).
struct StoredTrack {
  std::string Bytes;
  std::optional<SongFileError> Error;
};
StoredTrack StoreTrackText(const Lines& lines, std::string_view key);

}  // namespace zelvo::songs
