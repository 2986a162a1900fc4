#include "core/library/catalogue/text_entries.h"

namespace zelvo {

std::optional<Lines> ReadPlainEntry(const TPAKFile& archive, std::string_view entryName) {
  const std::optional<std::string> bytes = archive.ReadEntry(entryName);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

std::string ScrambleText(std::string_view text, std::string_view key, bool decode) {
  std::string result(text);
  if (key.empty()) return result;
  for (size_t i = 0; i < result.size(); ++i) {
    const auto keyByte = static_cast<unsigned char>(key[(i + 1) % key.size()]);
    const auto byte = static_cast<unsigned char>(result[i]);
    result[i] = static_cast<char>(decode ? byte - keyByte : byte + keyByte);
  }
  return result;
}

// The stored bytes are split into lines and joined again with CR LF after each line, the
// last one too, and the whole is decoded. That final CR LF was never scrambled and decodes
// into two meaningless bytes. They are split off and kept as a line of their own: readers
// drop exactly one last line, and a text whose last line had no line break when it was
// scrambled keeps that line instead of losing it to the two bytes.
Lines DecodeScrambledBytes(std::string_view stored, std::string_view key) {
  const Lines storedLines = SplitLines(stored);
  if (storedLines.empty()) return {};
  const std::string decoded = ScrambleText(JoinLines(storedLines), key, true);
  const std::string_view text(decoded);
  const size_t contentSize = text.size() - 2;
  Lines lines = SplitLines(text.substr(0, contentSize));
  lines.emplace_back(text.substr(contentSize));
  return lines;
}

std::optional<Lines> ReadScrambledEntry(const TPAKFile& archive, std::string_view entryName,
                                        std::string_view key) {
  const std::optional<std::string> stored = archive.ReadEntry(entryName);
  if (!stored) return std::nullopt;
  return DecodeScrambledBytes(*stored, key);
}

Lines DropByProductLine(Lines lines) {
  if (lines.size() < 2) return {};
  lines.pop_back();
  return lines;
}

}  // namespace zelvo
