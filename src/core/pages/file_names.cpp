/*
 * Turns an artist and an optional track-list item into a name for the save dialog, and maps a
 * chosen name back to a save format by its extension. ProposedFileName cuts a leading track number
 * at the first ". " and cleans the result through SafeFileName. SaveFormatOf compares
 * ExtensionOf's suffix in upper case.
 */
#include "core/pages/file_names.h"

#include "core/text/case_fold.h"

namespace zelvo {

std::string SafeFileName(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    if (c == ':') {
      safe += '-';
    } else if (std::string_view("\\/*?\"<>|").find(c) == std::string_view::npos) {
      safe += c;
    }
  }
  return safe;
}

std::string ProposedFileName(std::string_view artist, const std::optional<std::string>& trackItem) {
  std::string name = trackItem ? *trackItem : SafeFileName(artist);
  const auto numberEnd = name.find(". ");
  if (numberEnd != std::string::npos) name.erase(0, numberEnd + 2);
  // The artist is joined only after the number is cut, so a ". " inside the artist's name
  // survives; e.g. artist "A" and item "3. Song" give "A - Song".
  if (trackItem) name = SafeFileName(std::string(artist) + " - " + name);
  return name;
}

std::string ExtensionOf(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const auto point = name.rfind('.');
  return point == std::string::npos ? std::string() : name.substr(point);
}

std::optional<SaveFormat> SaveFormatOf(const std::filesystem::path& path) {
  const std::string extension = UpperAscii(ExtensionOf(path));
  if (extension == ".RTF") return SaveFormat::Rtf;
  if (extension == ".HTML" || extension == ".HTM") return SaveFormat::Html;
  if (extension == ".TXT") return SaveFormat::PlainText;
  return std::nullopt;
}

}  // namespace zelvo
