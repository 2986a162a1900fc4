#pragma once
// The pages of the text view made from the library archive: each reads its entries anew
// and builds the page with the current font settings, so the caller only loads the text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/app_state.h"
#include "core/text/lines.h"

namespace zelvo {

// A track's lines with the by-product last line dropped; nullopt when the entry
// "Text/<artist>/<album>/<track>.zelvo" does not exist.
std::optional<Lines> ReadTrackLines(const TPAKFile& archive, std::string_view artist, std::string_view album,
                                    std::string_view track, std::string_view textKey);

// The lines of "Text/<artist>/info"; nullopt when the artist has no information entry.
std::optional<Lines> ReadArtistInfo(const TPAKFile& archive, std::string_view artist);

// Where the artist's picture is put while the artist page is loaded: tempPath + "zelvo_img.jpg".
std::filesystem::path ArtistPictureFile(std::string_view tempPath);

// Extracts "Text/<artist>/zelvo_img" to ArtistPictureFile, creating the temporary folder
// when it is missing. False when there is no picture or it cannot be written: the page is
// then shown without it.
bool ExtractArtistPicture(const TPAKFile& archive, std::string_view artist, std::string_view tempPath);

// Removes the picture file once the page is loaded (the view has read it by then).
void RemoveArtistPicture(std::string_view tempPath);

// The page of a track of the archive (AlbumInfo.Artist and the track item in its title);
// nullopt when the track's entry does not exist.
std::optional<std::string> MakeTrackPage(const AppState& state, std::string_view artist, std::string_view album,
                                         std::string_view trackItem);

// The artist page with its picture extracted (see ExtractArtistPicture); nullopt when the
// artist has no information entry. Call RemoveArtistPicture after loading it.
std::optional<std::string> MakeArtistPage(const AppState& state, std::string_view artist);

// The welcome page from "Text/info"; nullopt when the library is not open or has no such entry.
std::optional<std::string> MakeLibraryPage(const AppState& state);

}  // namespace zelvo
