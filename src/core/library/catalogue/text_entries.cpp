#include "core/library/catalogue/text_entries.h"

#include <algorithm>

namespace zelvo {

std::optional<Lines> ReadPlainEntry(const TPAKFile& archive, std::string_view entryName) {
  const std::optional<std::string> bytes = archive.ReadEntry(entryName);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

std::string ScrambleText(std::string_view text, std::string_view key, bool decode) {
  std::string result(text);
  if (key.empty()) return result;
  size_t k = 1 % key.size();
  for (char& c : result) {
    const auto keyByte = static_cast<unsigned char>(key[k]);
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(decode ? byte - keyByte : byte + keyByte);
    if (++k == key.size()) k = 0;
  }
  return result;
}

namespace {

bool IsOneLine(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

// The stored bytes are split into lines and joined again with CR LF after each line, the
// last one too, and the whole is decoded. That final CR LF was never scrambled and decodes
// into two meaningless bytes. They are split off and kept as a line of their own: readers
// drop exactly one last line, and a text whose last line had no line break when it was
// scrambled keeps that line instead of losing it to the two bytes.
Lines DecodeScrambledBytes(std::string_view stored, std::string_view key) {
  if (stored.empty()) return {};
  std::string joined;
  if (IsOneLine(stored)) {
    joined.reserve(stored.size() + 2);  // one line, as every well-written entry is
    joined.append(stored).append("\r\n");
  } else {
    joined = JoinLines(SplitLines(stored));
  }
  if (joined.empty()) return {};
  const std::string decoded = ScrambleText(joined, key, true);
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

bool IsDecodedText(const Lines& lines) {
  for (const std::string& line : lines) {
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F || byte == 0x98) return false;
    }
  }
  return true;
}

Lines DropByProductLine(Lines lines) {
  if (lines.size() < 2) return {};
  lines.pop_back();
  return lines;
}

std::optional<Lines> ReadTrackLines(const TPAKFile& archive, std::string_view entryName, std::string_view key) {
  std::optional<Lines> lines = ReadScrambledEntry(archive, entryName, key);
  if (lines) lines = DropByProductLine(std::move(*lines));
  return lines;
}

}  // namespace zelvo
