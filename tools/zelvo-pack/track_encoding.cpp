/*
 * Checks text keys and converts track texts between their windows-1251 lines and the scrambled
 * bytes stored in the archive. A text is refused when its scrambled form would hold a CR, LF or
 * zero byte.
 */
#include "track_encoding.h"

#include "command_line.h"
#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"
#include "source_text.h"

namespace zelvo::pack {

void CheckTextKey(std::string_view key) {
  if (key.empty()) throw UsageError("the text key must not be empty");
  for (const char c : key) {
    if (c < 0x20 || c > 0x7E) throw UsageError("the text key must consist of printable ASCII characters");
  }
}

std::string EncodeTrackText(const Lines& lines, std::string_view key, const std::filesystem::path& file) {
  const std::string plain = JoinLines(lines);
  std::string stored = ScrambleText(plain, key, false);
  // The explicit length 3 keeps the leading zero byte in the set. The same offset in `plain` then
  // names the character and its line.
  const std::size_t bad = stored.find_first_of(std::string_view("\0\r\n", 3));
  if (bad != std::string::npos) {
    const std::string character = Cp1251ToUtf8(plain.substr(bad, 1));
    throw PackError(file.string() + ":" + std::to_string(LineIndexAt(plain, bad) + 1) + ": character \"" + character +
                    "\" would be stored as a line break or zero byte with this text key; replace it (an en dash by "
                    "an em dash, curly quotes by guillemets) or choose another key");
  }
  return stored;
}

std::string DecodeTrackText(std::string_view stored, std::string_view key) { return ScrambleText(stored, key, true); }

}  // namespace zelvo::pack
