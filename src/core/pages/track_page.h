#pragma once
// The page of one track: title, information lines, verses and refrains in the user's
// font and four colours. The same text is shown in the text view and saved as HTML.
#include <string>
#include <string_view>

#include "core/app/app_state.h"
#include "core/library/catalogue/track_text.h"

namespace zelvo {

// The track page as windows-1251 text, CR LF after every line. `artist` is
// AlbumInfo.Artist and `trackItem` the selected track-list item (both for the title);
// `webSite` goes into the generator line. An empty title gives a page whose title line
// is empty: the rest of the track is still worth showing.
std::string BuildTrackPage(const TrackText& track, std::string_view artist, std::string_view trackItem,
                           const FontTP& font, std::string_view webSite);

}  // namespace zelvo
