#pragma once
// File names for saving an album cover.
#include <string>
#include <string_view>

#include "core/app/app_state.h"

namespace zelvo {

// The archive entry of an album's large cover: "Images/Big/" + the album's picture name.
std::string BigCoverEntry(const InfoAlbumTP& album);

// The name the save dialog proposes, windows-1251:
// SafeFileName(artist + " - " + album + " (" + year + ")").
std::string ProposedCoverFileName(const InfoAlbumTP& album);

// The path the cover is written to: an ending ".jpg" in any letter case is replaced by
// ".jpg"; any other path gets ".jpg" appended (so "x.jpeg" becomes "x.jpeg.jpg").
std::string CoverTargetPath(std::string_view chosenPath);

}  // namespace zelvo
