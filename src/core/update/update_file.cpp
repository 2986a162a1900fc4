#include "core/update/update_file.h"

namespace zelvo::update {
namespace {

std::optional<int> SmallNumber(std::string_view text) {
  constexpr std::size_t kMaxDigits = 9;  // always fits an int
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<Lines> EntryLines(const TPAKFile& archive, std::string_view name) {
  const std::optional<std::string> bytes = archive.ReadEntry(name);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

std::optional<std::string> FirstLine(const TPAKFile& archive, std::string_view name) {
  const std::optional<Lines> lines = EntryLines(archive, name);
  if (!lines) return std::nullopt;
  return lines->empty() ? std::string() : lines->front();
}

std::optional<Score> ParseScore(const Lines& lines) {
  if (lines.size() < 3) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!SmallNumber(lines[i])) return std::nullopt;
  }
  return Score{lines[0], lines[1], lines[2], *SmallNumber(lines[2])};
}

std::string ScoreText(int artists, int albums, int texts) {
  return std::to_string(artists) + "\r\n" + std::to_string(albums) + "\r\n" + std::to_string(texts) + "\r\n";
}

bool IsAcceptableDate(std::string_view date) {
  if (date.empty() || date == "." || date == "..") return false;
  for (const char c : date) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace zelvo::update
