#pragma once
// File names for saved texts, and the format that a chosen file name asks for.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// The text with \ / * ? " < > | removed and every ":" turned into "-".
std::string SafeFileName(std::string_view text);

// The name proposed in the save dialog. With a track item: its text after the first ". "
// (a track number), as SafeFileName(artist + " - " + that). Without one: SafeFileName(artist)
// after its first ". ".
std::string ProposedFileName(std::string_view artist, const std::optional<std::string>& trackItem);

enum class SaveFormat { Rtf, Html, PlainText };

// The extension of the path's file name: from its last point, the point included; empty
// when the name has no point.
std::string ExtensionOf(const std::filesystem::path& path);

// ".rtf", ".html"/".htm" and ".txt" in any letter case; nullopt for anything else.
std::optional<SaveFormat> SaveFormatOf(const std::filesystem::path& path);

}  // namespace zelvo
