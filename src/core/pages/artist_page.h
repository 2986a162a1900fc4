#pragma once
// Pages made from an artist's information entry (an HTML body fragment).
#include <string>
#include <string_view>

#include "core/app/app_state.h"
#include "core/text/lines.h"

namespace zelvo {

// The artist page shown in the text view. In each information line the temporary folder
// is put in front of the value of the first "<img src=\"" (exact case), so that the
// reference "zelvo_img.jpg" finds the extracted picture. `tempPath` ends with a separator.
std::string BuildArtistPage(const Lines& info, const FontTP& font, std::string_view tempPath);

// The artist's information saved as an HTML file when no track is selected: titled with
// `artist` (AlbumInfo.Artist), each information line followed by "<br>".
std::string BuildArtistInfoPage(const Lines& info, std::string_view artist, const FontTP& font,
                                std::string_view webSite);

}  // namespace zelvo
