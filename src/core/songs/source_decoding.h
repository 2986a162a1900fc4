#pragma once
// The bytes of a song file as UTF-8 lines, whatever encoding it came in, and the mapping of
// its texts into the library's windows-1251 with the line to blame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/songs/song_problem.h"

namespace zelvo::songs {

// UTF-8 with or without its byte-order mark, UTF-16 or UTF-32 with theirs, else windows-1251
// (bytes that are no UTF-8). A zero byte or another control character than tab, CR, LF and
// form feed refuses the file as NotText, naming its line.
struct DecodedText {
  std::string Utf8;
  std::optional<SongFileError> Error;
};
DecodedText DecodeSongBytes(std::string_view bytes);

// The UTF-8 lines of decoded text (CR LF, CR and LF end a line; form feeds are blanks).
std::vector<std::string> Utf8Lines(std::string_view utf8);

// Maps texts of a file into windows-1251, keeping the first refusal with its line.
class TextMapper {
 public:
  // The windows-1251 form of `utf8`; on the first character that has none, notes the
  // refusal (Unstorable, with `line`) and gives what was mapped.
  std::string Map(std::string_view utf8, int line);
  const std::optional<SongFileError>& Error() const { return error_; }

 private:
  std::optional<SongFileError> error_;
};

// Blanks (space, tab) trimmed from both ends.
std::string_view Trimmed(std::string_view text);

}  // namespace zelvo::songs
